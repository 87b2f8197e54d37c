#include "platform/CurlHttpGet.h"

// The header gives the types and constants only: libcurl itself is opened on the first
// request, so that the configurator's start does not load it and the thirty libraries behind it.
#include <curl/curl.h>

#include <QtGlobal>

#include <map>
#include <memory>
#include <mutex>

#include <dlfcn.h>

namespace platform {
namespace {

// The few entry points of libcurl that the client uses, from the library opened at run time.
// The members are not named after the functions: with GCC, curl.h makes some of those names
// type-checking macros.
struct CurlApi
{
    QString error; // why the library cannot be used; empty when every entry point was found
    CURLcode (*globalInit)(long) = nullptr;
    CURL *(*easyInit)() = nullptr;
    void (*easyCleanup)(CURL *) = nullptr;
    CURLcode (*easySetopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL *, CURLINFO, ...) = nullptr;
    const char *(*easyStrerror)(CURLcode) = nullptr;
    CURLM *(*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM *) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM *, CURL *) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM *, CURL *) = nullptr;
    CURLMcode (*multiPerform)(CURLM *, int *) = nullptr;
    CURLMcode (*multiPoll)(CURLM *, curl_waitfd[], unsigned int, int, int *) = nullptr;
    CURLMcode (*multiWakeup)(CURLM *) = nullptr;
    CURLMsg *(*multiInfoRead)(CURLM *, int *) = nullptr;
};

template<typename Function> bool resolve(void *library, const char *name, Function &function, QString &error)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function && error.isEmpty())
        error = QStringLiteral("it has no %1").arg(QString::fromLatin1(name));
    return function != nullptr;
}

CurlApi load(const QByteArray &library)
{
    CurlApi api;
    // The library stays loaded for the life of the process: OpenSSL and its kin do not unload
    // cleanly, and a later check needs it again.
    void *handle = dlopen(library.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        api.error = QString::fromLocal8Bit(dlerror());
        return api;
    }
    QString missing;
    resolve(handle, "curl_global_init", api.globalInit, missing);
    resolve(handle, "curl_easy_init", api.easyInit, missing);
    resolve(handle, "curl_easy_cleanup", api.easyCleanup, missing);
    resolve(handle, "curl_easy_setopt", api.easySetopt, missing);
    resolve(handle, "curl_easy_getinfo", api.easyGetinfo, missing);
    resolve(handle, "curl_easy_strerror", api.easyStrerror, missing);
    resolve(handle, "curl_multi_init", api.multiInit, missing);
    resolve(handle, "curl_multi_cleanup", api.multiCleanup, missing);
    resolve(handle, "curl_multi_add_handle", api.multiAddHandle, missing);
    resolve(handle, "curl_multi_remove_handle", api.multiRemoveHandle, missing);
    resolve(handle, "curl_multi_perform", api.multiPerform, missing);
    resolve(handle, "curl_multi_poll", api.multiPoll, missing);
    resolve(handle, "curl_multi_wakeup", api.multiWakeup, missing);
    resolve(handle, "curl_multi_info_read", api.multiInfoRead, missing);
    if (!missing.isEmpty()) {
        api.error = QString::fromLocal8Bit(library) + QStringLiteral(" is too old: ") + missing;
        return api;
    }
    // Once per process, before the first handle; thread-safe in the versions that have
    // curl_multi_wakeup, and never undone, as the library is never unloaded.
    if (const CURLcode result = api.globalInit(CURL_GLOBAL_DEFAULT); result != CURLE_OK)
        api.error = QStringLiteral("%1 does not start (error %2)")
                        .arg(QString::fromLocal8Bit(library), QString::number(int(result)));
    return api;
}

// The library by its name, opened on first use by whichever thread asks first.
const CurlApi &curlApi(const QByteArray &library)
{
    static std::mutex mutex;
    static std::map<QByteArray, std::unique_ptr<const CurlApi>> opened;
    const std::lock_guard lock(mutex);
    std::unique_ptr<const CurlApi> &api = opened[library];
    if (!api) {
        api = std::make_unique<const CurlApi>(load(library));
        if (!api->error.isEmpty())
            qWarning("The version check is off: the HTTP client cannot be loaded (%s).", qPrintable(api->error));
    }
    return *api;
}

struct EasyDeleter
{
    const CurlApi *api;
    void operator()(CURL *easy) const { api->easyCleanup(easy); }
};
struct MultiDeleter
{
    const CurlApi *api;
    void operator()(CURLM *multi) const { api->multiCleanup(multi); }
};

// The body as it arrives, refused once it would pass the cap. MAXFILESIZE alone lets a
// body without Content-Length through, so the cap is kept here.
struct Body
{
    QByteArray bytes;
    qsizetype cap = 0;
    bool tooLong = false;
};

size_t appendToBody(char *data, size_t size, size_t count, void *userData)
{
    auto *body = static_cast<Body *>(userData);
    const size_t length = size * count;
    if (length > size_t(body->cap - body->bytes.size())) {
        body->tooLong = true;
        return 0; // makes curl end the transfer with CURLE_WRITE_ERROR
    }
    body->bytes.append(data, qsizetype(length));
    return length;
}

// curl waits at most this long for activity before looking at the stop request again; a stop
// wakes it at once anyway.
constexpr int PollIntervalMs = 1000;

} // namespace

const char *const CurlHttpGet::DefaultLibrary = "libcurl.so.4";

CurlHttpGet::CurlHttpGet()
    : CurlHttpGet(Limits())
{ }

CurlHttpGet::CurlHttpGet(Limits limits, const char *library)
    : m_limits(limits)
    , m_library(library)
{ }

CurlHttpGet::~CurlHttpGet() = default;

HttpGet::Response CurlHttpGet::get(const QUrl &url, std::stop_token stop)
{
    Response response;
    const QString shown = url.toDisplayString();
    auto fail = [&](const QString &why) {
        response.error = QStringLiteral("The request for %1 failed: %2").arg(shown, why);
        return response;
    };
    if (url.scheme() != QStringLiteral("http") || url.host().isEmpty())
        return fail(QStringLiteral("only http addresses are allowed."));

    const CurlApi &api = curlApi(m_library);
    if (!api.error.isEmpty())
        return fail(QStringLiteral("no HTTP client is available (%1).").arg(api.error));
    std::unique_ptr<CURL, EasyDeleter> easy(api.easyInit(), EasyDeleter {&api});
    std::unique_ptr<CURLM, MultiDeleter> multi(api.multiInit(), MultiDeleter {&api});
    if (!easy || !multi)
        return fail(QStringLiteral("no HTTP client is available."));

    Body body;
    body.cap = m_limits.maxBody;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray target = url.toEncoded();
    CURL *e = easy.get();
    api.easySetopt(e, CURLOPT_URL, target.constData());
    api.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http");
    api.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    api.easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    // An empty proxy: without it curl takes http_proxy from the environment.
    api.easySetopt(e, CURLOPT_PROXY, "");
    api.easySetopt(e, CURLOPT_TIMEOUT_MS, long(m_limits.timeoutMs));
    api.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_limits.maxBody));
    api.easySetopt(e, CURLOPT_WRITEFUNCTION, &appendToBody);
    api.easySetopt(e, CURLOPT_WRITEDATA, &body);
    api.easySetopt(e, CURLOPT_ERRORBUFFER, errorText);

    if (api.multiAddHandle(multi.get(), e) != CURLM_OK)
        return fail(QStringLiteral("no HTTP client is available."));

    CURLcode result = CURLE_OK;
    bool stopped = false;
    bool clientFailed = false;
    {
        // Wakes the poll below from the thread that asks to stop; gone before the handles are.
        CURLM *m = multi.get();
        std::stop_callback wake(stop, [m, &api] { api.multiWakeup(m); });
        for (;;) {
            if (stop.stop_requested()) {
                stopped = true;
                break;
            }
            int running = 0;
            if (api.multiPerform(m, &running) != CURLM_OK) {
                clientFailed = true;
                break;
            }
            if (running == 0)
                break;
            if (api.multiPoll(m, nullptr, 0, PollIntervalMs, nullptr) != CURLM_OK) {
                clientFailed = true;
                break;
            }
        }
        int queued = 0;
        while (CURLMsg *message = api.multiInfoRead(m, &queued)) {
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        }
    }
    long status = 0;
    api.easyGetinfo(e, CURLINFO_RESPONSE_CODE, &status);
    api.multiRemoveHandle(multi.get(), e);

    if (clientFailed)
        return fail(QStringLiteral("the HTTP client stopped working."));
    if (stopped) {
        response.error = QStringLiteral("The request for %1 was stopped.").arg(shown);
        return response;
    }
    response.status = int(status);
    if (body.tooLong || result == CURLE_FILESIZE_EXCEEDED)
        return fail(QStringLiteral("the reply is longer than %1 bytes.").arg(m_limits.maxBody));
    if (result != CURLE_OK) {
        const QString why
            = errorText[0] ? QString::fromLocal8Bit(errorText) : QString::fromLatin1(api.easyStrerror(result));
        return fail(why);
    }
    response.body = std::move(body.bytes);
    return response;
}

} // namespace platform
