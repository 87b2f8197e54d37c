// The HTTP GET over libcurl: plain http only, HTTP/1.0, no cookies, no proxy, no redirects,
// a bounded time-out and a cap on the body. libcurl is opened on the first request, not when
// the program starts; where it cannot be opened, every request fails and says why.
#pragma once

#include "platform/HttpGet.h"

namespace platform {

class CurlHttpGet : public HttpGet
{
public:
    struct Limits
    {
        int timeoutMs = 5000; // the whole request, from resolving the name to the last byte
        qsizetype maxBody = 64 * 1024; // a longer body fails the request
    };

    // The shared library the client opens: the soname of the libcurl it is built against.
    static const char *const DefaultLibrary;

    CurlHttpGet();
    explicit CurlHttpGet(Limits limits, const char *library = DefaultLibrary);
    ~CurlHttpGet() override;
    CurlHttpGet(const CurlHttpGet &) = delete;
    CurlHttpGet &operator=(const CurlHttpGet &) = delete;

    // Sends exactly one request: "GET <path>?<query> HTTP/1.0" with the Host line and the
    // client's default Accept line. Proxy variables of the environment are ignored, a
    // redirect is returned as it came, a Set-Cookie is never sent back. Any scheme but
    // http is refused without sending anything.
    Response get(const QUrl &url, std::stop_token stop) override;
    using HttpGet::get;

    const Limits &limits() const { return m_limits; }

private:
    Limits m_limits;
    QByteArray m_library;
};

} // namespace platform
