#include "platform/IcmpEchoClient.h"

#include "platform/Errors.h"
#include "platform/IcmpPacket.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
namespace {

using namespace icmp;
using Path = IcmpEchoClient::Path;

constexpr int LargestPacket = 65536;
// A ping pattern holds at most this many bytes.
constexpr int PingPatternSize = 16;

// Echoes of every client of this process are numbered from one counter, so a reply is
// never taken for another request's.
std::atomic<quint16> nextSequence {1};

// A socket kind that this user or this kernel does not offer: try the next way.
bool refusedBySystem(int error)
{
    return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT
        || error == ESOCKTNOSUPPORT;
}

QString findPingProgram()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("ping"),
            {QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

class EchoRequest;

// A name being resolved on a worker thread. The request clears receiver when it goes, so a
// late answer finds nobody to tell.
struct Lookup
{
    std::mutex mutex;
    EchoRequest *receiver = nullptr;
};

// One echo, from the host's text to the reply. It deletes itself once it has replied; the
// client's destruction takes pending ones with it, unanswered.
// How long a killed ping program is given to be reaped before its request goes.
constexpr int PingReapMs = 1000;

class EchoRequest : public QObject
{
public:
    EchoRequest(QObject *parent, Path forced, QString pingProgram, Path *lastPath, QByteArray data, int timeoutMs,
        EchoClient::ReplyHandler onReply)
        : QObject(parent)
        , m_forced(forced)
        , m_pingProgram(std::move(pingProgram))
        , m_lastPath(lastPath)
        , m_data(std::move(data))
        , m_timeoutMs(timeoutMs)
        , m_onReply(std::move(onReply))
        , m_sequence(nextSequence++)
    { }

    ~EchoRequest() override
    {
        if (m_lookup) {
            std::lock_guard lock(m_lookup->mutex);
            m_lookup->receiver = nullptr;
        }
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_socket >= 0)
            ::close(m_socket);
        // A ping still running when the client goes (the program ends) is stopped and reaped
        // here: QProcess would otherwise be destroyed with it running, and say so.
        if (m_ping && m_ping->state() != QProcess::NotRunning) {
            m_ping->disconnect(this);
            m_ping->kill();
            m_ping->waitForFinished(PingReapMs);
        }
    }

    void start(const QString &hostText)
    {
        const QString host = hostText.trimmed();
        if (host.isEmpty())
            return failLater(QStringLiteral("No address given."));
        if (const std::optional<in_addr> address = dottedDecimal(host))
            return send(*address);
        if (onlyDigitsAndDots(host))
            return failLater(QStringLiteral("\"%1\" is not an IPv4 address.").arg(host));
        lookUp(host);
    }

private:
    void lookUp(const QString &name)
    {
        m_lookup = std::make_shared<Lookup>();
        m_lookup->receiver = this;
        std::thread([lookup = m_lookup, name] {
            addrinfo hints {};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_DGRAM;
            addrinfo *found = nullptr;
            const int result = getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found);
            in_addr address {};
            QString error;
            if (result == 0 && found)
                address = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
            else
                error = QStringLiteral("\"%1\" does not resolve to an IPv4 address: %2")
                            .arg(name, QString::fromLocal8Bit(gai_strerror(result)));
            if (found)
                freeaddrinfo(found);
            std::lock_guard lock(lookup->mutex);
            if (EchoRequest *request = lookup->receiver)
                QMetaObject::invokeMethod(
                    request,
                    [request, address, error] { error.isEmpty() ? request->send(address) : request->fail(error); },
                    Qt::QueuedConnection);
        }).detach();
    }

    // How one way of sending went: the echo is on its way, the system does not offer this
    // way to this user (try the next), or it failed (the echo ends with the error).
    enum class Attempt { Sent, Refused, Failed };

    void send(in_addr address)
    {
        m_target = address;
        QStringList refusals;
        for (Path path : {Path::DatagramSocket, Path::RawSocket, Path::PingProgram}) {
            if (m_forced != Path::Automatic && m_forced != path)
                continue;
            const Attempt attempt = path == Path::PingProgram ? startPingProgram(refusals) : openSocket(path, refusals);
            if (attempt == Attempt::Failed)
                return;
            if (attempt == Attempt::Sent) {
                *m_lastPath = path;
                QTimer::singleShot(m_timeoutMs, this, [this] { finish(EchoClient::Reply {0, QString()}); });
                return;
            }
        }
        failLater(QStringLiteral("This user cannot send ICMP echo requests: %1.").arg(refusals.join(u"; ")));
    }

    Attempt openSocket(Path path, QStringList &refusals)
    {
        const bool raw = path == Path::RawSocket;
        m_socket = ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (m_socket < 0) {
            const int error = errno;
            if (!refusedBySystem(error)) {
                failLater(QStringLiteral("Cannot open an ICMP socket: %1.").arg(systemError(error)));
                return Attempt::Failed;
            }
            refusals << (raw ? QStringLiteral("a raw socket needs root or cap_net_raw (%1)")
                             : QStringLiteral("the ICMP datagram socket is not open to this user's group, see "
                                              "net.ipv4.ping_group_range (%1)"))
                            .arg(systemError(error));
            return Attempt::Refused;
        }
        m_raw = raw;
        // The kernel fills in the identifier of a datagram socket; a raw one carries ours.
        m_identifier = raw ? quint16(::getpid() ^ m_sequence) : 0;
        const QByteArray packet = echoRequest(m_identifier, m_sequence, m_data);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_addr = m_target;
        if (::sendto(m_socket, packet.constData(), std::size_t(packet.size()), 0, reinterpret_cast<sockaddr *>(&to),
                sizeof to)
            < 0) {
            failLater(QStringLiteral("Cannot send an echo request to %1: %2.")
                          .arg(addressText(m_target), systemError(errno)));
            return Attempt::Failed;
        }
        m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readReplies(); });
        return Attempt::Sent;
    }

    void readReplies()
    {
        unsigned char buffer[LargestPacket];
        for (;;) {
            sockaddr_in from {};
            socklen_t fromSize = sizeof from;
            const ssize_t size
                = ::recvfrom(m_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &fromSize);
            if (size < 0)
                return; // nothing more now; the notifier calls again
            if (from.sin_addr.s_addr != m_target.s_addr)
                continue;
            // A raw socket sees the IP header, and on loopback our own request too.
            const int headerSize = m_raw ? (buffer[0] & 0x0f) * 4 : 0;
            if (size < headerSize + IcmpHeaderSize)
                continue;
            const unsigned char *icmp = buffer + headerSize;
            if (icmp[0] != ICMP_ECHOREPLY || field16(icmp + 6) != m_sequence
                || (m_raw && field16(icmp + 4) != m_identifier))
                continue;
            return finish(EchoClient::Reply {int(size) - headerSize, QString()});
        }
    }

    Attempt startPingProgram(QStringList &refusals)
    {
        const QString program = m_pingProgram.isEmpty() ? findPingProgram() : m_pingProgram;
        if (program.isEmpty()) {
            refusals << QStringLiteral("the ping program is not installed (Debian's package iputils-ping)");
            return Attempt::Refused;
        }
        // The data goes as ping's pattern, which holds up to 16 bytes, repeated.
        QStringList arguments {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
            QString::number(std::max(1, (m_timeoutMs + 999) / 1000)), QStringLiteral("-s"),
            QString::number(m_data.size())};
        if (!m_data.isEmpty())
            arguments << QStringLiteral("-p") << QString::fromLatin1(m_data.left(PingPatternSize).toHex());
        arguments << addressText(m_target);

        m_ping = new QProcess(this);
        connect(m_ping, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus) { pingEnded(exitCode); });
        connect(m_ping, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                failLater(QStringLiteral("Cannot start %1: %2").arg(program, m_ping->errorString()));
        });
        m_ping->start(program, arguments, QIODevice::ReadOnly);
        return Attempt::Sent;
    }

    // ping prints "N bytes from ADDRESS: ..." for a reply, and ends with 1 when none came and
    // with 2 on an error, which it explains on standard error.
    void pingEnded(int exitCode)
    {
        static const QRegularExpression reply(
            QStringLiteral("^(\\d+) bytes from "), QRegularExpression::MultilineOption);
        const QString output = QString::fromLocal8Bit(m_ping->readAllStandardOutput());
        const QRegularExpressionMatch m = reply.match(output);
        if (m.hasMatch())
            return finish(EchoClient::Reply {m.captured(1).toInt(), QString()});
        if (exitCode == 1)
            return finish(EchoClient::Reply {0, QString()});
        const QString why = QString::fromLocal8Bit(m_ping->readAllStandardError()).trimmed();
        fail(QStringLiteral("ping failed: %1")
                 .arg(why.isEmpty() ? QStringLiteral("exit status %1").arg(exitCode) : why));
    }

    void fail(const QString &error) { finish(EchoClient::Reply {0, error}); }

    // Errors found inside sendEcho still reach the caller later, as its contract says.
    void failLater(const QString &error)
    {
        QTimer::singleShot(0, this, [this, error] { fail(error); });
    }

    void finish(const EchoClient::Reply &reply)
    {
        if (m_done)
            return;
        m_done = true;
        if (m_ping && m_ping->state() != QProcess::NotRunning) {
            // It goes once the system has reaped it.
            m_ping->disconnect(this);
            m_ping->setParent(nullptr);
            connect(m_ping, &QProcess::finished, m_ping, &QObject::deleteLater);
            m_ping->kill();
        }
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_socket >= 0) {
            ::close(m_socket);
            m_socket = -1;
        }
        EchoClient::ReplyHandler onReply = std::move(m_onReply);
        deleteLater();
        onReply(reply);
    }

    Path m_forced;
    QString m_pingProgram;
    Path *m_lastPath;
    QByteArray m_data;
    int m_timeoutMs;
    EchoClient::ReplyHandler m_onReply;
    quint16 m_sequence;
    quint16 m_identifier = 0;
    in_addr m_target {};
    int m_socket = -1;
    bool m_raw = false;
    bool m_done = false;
    QSocketNotifier *m_notifier = nullptr;
    QProcess *m_ping = nullptr;
    std::shared_ptr<Lookup> m_lookup;
};

} // namespace

struct IcmpEchoClient::Impl
{
    Path forced;
    QString pingProgram;
    Path last = Path::Automatic;
    QObject requests; // parent of the pending echoes
};

IcmpEchoClient::IcmpEchoClient(Path path, QString pingProgram)
    : d(std::make_unique<Impl>())
{
    d->forced = path;
    d->pingProgram = std::move(pingProgram);
}

IcmpEchoClient::~IcmpEchoClient() = default;

void IcmpEchoClient::sendEcho(const QString &host, const QByteArray &data, int timeoutMs, ReplyHandler onReply)
{
    auto *request
        = new EchoRequest(&d->requests, d->forced, d->pingProgram, &d->last, data, timeoutMs, std::move(onReply));
    request->start(host);
}

IcmpEchoClient::Path IcmpEchoClient::lastPath() const
{
    return d->last;
}

const char *pathName(IcmpEchoClient::Path path)
{
    switch (path) {
    case Path::DatagramSocket:
        return "datagram socket";
    case Path::RawSocket:
        return "raw socket";
    case Path::PingProgram:
        return "ping program";
    case Path::Automatic:
        break;
    }
    return "none";
}

} // namespace platform
