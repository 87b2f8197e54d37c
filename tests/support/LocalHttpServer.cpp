/*
 * Runs a one-thread HTTP server around a single poll loop that watches the listening socket, a
 * wake-up pipe and the connections still waiting for an answer. A new connection has its head read
 * and recorded, then is either answered and closed or put on the held list. The test's thread
 * steers the loop by setting an atomic flag and then writing to the pipe. Connections are served
 * one after another, so a slow client delays the others.
 */
#include "support/LocalHttpServer.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// Shared by the test's thread and the server thread. The mutex guards requests, abandoned and
// changes to held; the descriptors and port are set before the thread starts and need no lock.
struct LocalHttpServer::State
{
    struct Held
    {
        int fd;
        Answer answer;
    };

    Answerer answerer;
    int listener = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    quint16 port = 0;
    std::atomic_bool stopping = false;
    std::atomic_bool releaseRequested = false;
    mutable std::mutex mutex;
    QList<QByteArray> requests;
    int abandoned = 0;
    std::vector<Held> held;
    std::thread thread;

    void run();
    void serve(int fd);
    void wake()
    {
        const char c = 0;
        [[maybe_unused]] ssize_t n = ::write(wakeWrite, &c, 1);
    }
};

namespace {

// Reads the request head; a client that says nothing for a few seconds gets what was read.
QByteArray readHead(int fd)
{
    QByteArray head;
    char buffer[4096];
    // Stops at the blank line that ends the head, so a body is not waited for. The size limit is
    // checked before each read, so the result can exceed 64 KiB by just under one buffer.
    while (!head.contains("\r\n\r\n") && head.size() < 64 * 1024) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, n);
    }
    return head;
}

void sendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test process. A send may take only part of the bytes, hence the
        // loop.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return; // the client gave up, which is what some tests want to see
        sent += n;
    }
}

} // namespace

QByteArray LocalHttpServer::response(
    int status, const QByteArray &body, const QByteArray &extraHeaders, bool withLength)
{
    QByteArray r = "HTTP/1.0 " + QByteArray::number(status) + " Status\r\nContent-Type: text/html\r\n";
    if (withLength)
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Each line in extraHeaders must bring its own CRLF, because the one added here forms the
    // blank line before the body.
    return r + extraHeaders + "\r\n" + body;
}

LocalHttpServer::Answerer LocalHttpServer::always(const QByteArray &bytes, Answer::When when)
{
    return [bytes, when](const QByteArray &) { return Answer {bytes, when}; };
}

LocalHttpServer::LocalHttpServer(Answerer answerer)
    : m(std::make_unique<State>())
{
    m->answerer = std::move(answerer);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        qFatal("cannot make a pipe");
    m->wakeRead = pipeFds[0];
    m->wakeWrite = pipeFds[1];

    // The port stays 0 in the address, so the system picks a free one and getsockname() reports
    // it.
    m->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m->listener < 0 || ::bind(m->listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m->listener, 16) != 0
        || ::getsockname(m->listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        qFatal("cannot listen on 127.0.0.1");
    m->port = ntohs(address.sin_port);
    // The socket is already listening, so a client can connect before the thread first runs.
    m->thread = std::thread([state = m.get()] { state->run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // The flag must be set before the wake-up: poll() waits without a timeout, and a thread woken
    // earlier could go back to sleep. Joining comes before closing, as the thread uses these
    // descriptors until it ends.
    m->stopping = true;
    m->wake();
    m->thread.join();
    for (const State::Held &h : m->held)
        ::close(h.fd);
    ::close(m->listener);
    ::close(m->wakeRead);
    ::close(m->wakeWrite);
}

void LocalHttpServer::State::run()
{
    while (!stopping) {
        // Fixed positions: 0 is the listener, 1 the pipe, and held connections start at 2.
        std::vector<pollfd> fds {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        for (const Held &h : held)
            fds.push_back({h.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[1].revents) {
            char drain[64];
            [[maybe_unused]] ssize_t n = ::read(wakeRead, drain, sizeof drain);
        }
        // A held connection that becomes readable was closed by the client (it sends nothing
        // after its request).
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            char probe;
            // A return of 0 means the client closed, and a negative one is treated the same way.
            // Stray bytes are discarded and the connection stays held.
            if (::recv(fds[i].fd, &probe, 1, MSG_DONTWAIT) > 0)
                continue;
            std::lock_guard lock(mutex);
            // Matched by descriptor, since erasing shifts positions in held while fds keeps its
            // own.
            std::erase_if(held, [&](const Held &h) { return h.fd == fds[i].fd; });
            ::close(fds[i].fd);
            ++abandoned;
        }
        // Runs after the check for closed clients, so those found gone count as abandoned. One
        // release covers only the answers held at this moment; Never answers stay until the client
        // closes or the server is destroyed.
        if (releaseRequested.exchange(false)) {
            std::lock_guard lock(mutex);
            std::erase_if(held, [](const Held &h) {
                if (h.answer.when != Answer::OnRelease)
                    return false;
                sendAll(h.fd, h.answer.bytes);
                ::close(h.fd);
                return true;
            });
        }
        if (fds[0].revents) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                serve(fd);
        }
    }
}

void LocalHttpServer::State::serve(int fd)
{
    // A client that stops reading must not hold this thread for ever.
    timeval sendLimit {5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    const QByteArray head = readHead(fd);
    {
        std::lock_guard lock(mutex);
        requests.append(head);
    }
    // Runs on the server thread without the lock, after the request has been recorded. The test
    // can thus see a request that is still unanswered.
    Answer answer = answerer(head);
    if (answer.when != Answer::Now) {
        std::lock_guard lock(mutex);
        held.push_back({fd, std::move(answer)});
        return;
    }
    sendAll(fd, answer.bytes);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

QString LocalHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m->port);
}

quint16 LocalHttpServer::port() const
{
    return m->port;
}

int LocalHttpServer::requestCount() const
{
    std::lock_guard lock(m->mutex);
    return int(m->requests.size());
}

QList<QByteArray> LocalHttpServer::requests() const
{
    std::lock_guard lock(m->mutex);
    return m->requests;
}

int LocalHttpServer::abandonedCount() const
{
    std::lock_guard lock(m->mutex);
    return m->abandoned;
}

void LocalHttpServer::release()
{
    // Returns without waiting for the answers to be sent; the server thread does that once woken.
    m->releaseRequested = true;
    m->wake();
}

} // namespace testsupport
