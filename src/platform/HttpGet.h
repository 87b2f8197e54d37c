// One HTTP GET, as a service that tests replace.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <stop_token>

namespace platform {

class HttpGet
{
public:
    struct Response
    {
        int status = 0; // the HTTP status, 0 when none arrived
        QByteArray body; // at most the client's body cap
        QString error; // set on any failure: no connection, time-out, body too large, stopped
        bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    };

    virtual ~HttpGet() = default;
    // Fetches url and blocks until the reply, a failure or the client's time-out. Safe to
    // call from a worker thread. A stop requested on stop, from any thread, ends the request
    // at once as a failure: nobody waits for the time-out of a reply no longer wanted.
    virtual Response get(const QUrl &url, std::stop_token stop) = 0;
    Response get(const QUrl &url) { return get(url, std::stop_token()); }
};

// The installed client. The default sends nothing and answers with an error.
HttpGet &httpGet();
// nullptr puts the default back.
void installHttpGet(HttpGet *client);

} // namespace platform
