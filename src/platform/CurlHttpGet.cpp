#include "platform/CurlHttpGet.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

struct EasyDeleter
{
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter
{
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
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

CurlHttpGet::CurlHttpGet()
    : CurlHttpGet(Limits())
{ }

CurlHttpGet::CurlHttpGet(Limits limits)
    : m_limits(limits)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpGet::~CurlHttpGet()
{
    curl_global_cleanup();
}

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

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        return fail(QStringLiteral("no HTTP client is available."));

    Body body;
    body.cap = m_limits.maxBody;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray target = url.toEncoded();
    CURL *e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, target.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    // An empty proxy: without it curl takes http_proxy from the environment.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(m_limits.timeoutMs));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_limits.maxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendToBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);

    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK)
        return fail(QStringLiteral("no HTTP client is available."));

    CURLcode result = CURLE_OK;
    bool stopped = false;
    bool clientFailed = false;
    {
        // Wakes the poll below from the thread that asks to stop; gone before the handles are.
        CURLM *m = multi.get();
        std::stop_callback wake(stop, [m] { curl_multi_wakeup(m); });
        for (;;) {
            if (stop.stop_requested()) {
                stopped = true;
                break;
            }
            int running = 0;
            if (curl_multi_perform(m, &running) != CURLM_OK) {
                clientFailed = true;
                break;
            }
            if (running == 0)
                break;
            if (curl_multi_poll(m, nullptr, 0, PollIntervalMs, nullptr) != CURLM_OK) {
                clientFailed = true;
                break;
            }
        }
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(m, &queued)) {
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        }
    }
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi.get(), e);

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
            = errorText[0] ? QString::fromLocal8Bit(errorText) : QString::fromLatin1(curl_easy_strerror(result));
        return fail(why);
    }
    response.body = std::move(body.bytes);
    return response;
}

} // namespace platform
