// A tiny HTTP server on 127.0.0.1 for the tests of the version query. It runs on its own
// thread, so a client that blocks the test's thread still reaches it, records every request
// head and answers each connection as the test says: at once, only when released, or never.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace testsupport {

class LocalHttpServer
{
public:
    struct Answer
    {
        enum When { Now, OnRelease, Never };
        QByteArray bytes; // written as they stand, then the connection is closed
        When when = Now;
    };
    using Answerer = std::function<Answer(const QByteArray &requestHead)>;

    // A whole HTTP/1.0 response. Without a length the body simply ends with the connection.
    static QByteArray response(
        int status, const QByteArray &body, const QByteArray &extraHeaders = {}, bool withLength = true);
    // Answers every request with the same bytes.
    static Answerer always(const QByteArray &bytes, Answer::When when = Answer::Now);

    explicit LocalHttpServer(Answerer answerer);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    // "127.0.0.1:<port>", the form the maker's host setting takes.
    QString host() const;
    quint16 port() const;

    int requestCount() const;
    QList<QByteArray> requests() const;
    // Connections kept waiting (OnRelease, Never) that the client closed before an answer.
    int abandonedCount() const;
    // Sends the answers held back with OnRelease.
    void release();

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace testsupport
