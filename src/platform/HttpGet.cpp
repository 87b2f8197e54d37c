/*
 * Shares one HTTP client among callers, with a default that fails without sending.
 */
#include "platform/HttpGet.h"

#include "platform/ServiceSlot.h"

namespace platform {
namespace {

class NoHttp : public HttpGet
{
public:
    Response get(const QUrl &, std::stop_token) override
    {
        Response r;
        // status stays 0 and error is set, so ok() is false on both counts.
        r.error = QStringLiteral("This build cannot send HTTP requests.");
        return r;
    }
};

detail::ServiceSlot<HttpGet, NoHttp> &slot()
{
    static detail::ServiceSlot<HttpGet, NoHttp> s;
    return s;
}

} // namespace

HttpGet &httpGet()
{
    return slot().get();
}
void installHttpGet(HttpGet *client)
{
    slot().install(client);
}

} // namespace platform
