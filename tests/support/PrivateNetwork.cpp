/*
 * Moves the calling thread into a new network namespace, brings up its loopback interface and
 * returns the thread to its former namespace on destruction. Both moves affect only the thread
 * that makes them, so the object must be destroyed on the thread that created it.
 */
#include "support/PrivateNetwork.h"

#include <QFile>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

PrivateNetwork::PrivateNetwork()
{
    // Namespaces belong to threads, and /proc/self would name the main thread's instead.
    m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_home < 0 || ::unshare(CLONE_NEWNET) != 0) {
        m_failure = QStringLiteral("cannot create a network namespace (it needs CAP_SYS_ADMIN): %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // Loopback starts down in a new namespace.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first so that adding IFF_UP keeps the others.
    const bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &request) == 0
        && (request.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &request) == 0);
    if (s >= 0)
        ::close(s);
    if (!up) {
        m_failure = QStringLiteral("cannot bring up loopback in the new namespace: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_ready = true;
}

PrivateNetwork::~PrivateNetwork()
{
    if (m_home >= 0) {
        ::setns(m_home, CLONE_NEWNET);
        ::close(m_home);
    }
}

bool PrivateNetwork::setSysctl(const char *name, const QByteArray &value) const
{
    QFile file(QStringLiteral("/proc/sys/") + QString::fromLatin1(name));
    // m_ready is tested first, as otherwise the write could change the original namespace.
    return m_ready && file.open(QIODevice::WriteOnly) && file.write(value) == value.size();
}

} // namespace testsupport
