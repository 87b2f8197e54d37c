// For tests that need a network of their own: the calling thread moves into a fresh network
// namespace where only loopback exists, and back when the object goes. Programs and threads
// started from that thread meanwhile live there too, so nothing they send can leave it.
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

class PrivateNetwork
{
public:
    PrivateNetwork();
    ~PrivateNetwork();
    PrivateNetwork(const PrivateNetwork &) = delete;
    PrivateNetwork &operator=(const PrivateNetwork &) = delete;

    // False when the system refused (creating one needs CAP_SYS_ADMIN); failure() says why.
    bool isReady() const { return m_ready; }
    const QString &failure() const { return m_failure; }

    // Sets a per-namespace setting, e.g. "net/ipv4/icmp_echo_ignore_all"; false on failure.
    bool setSysctl(const char *name, const QByteArray &value) const;

private:
    int m_home = -1;
    bool m_ready = false;
    QString m_failure;
};

} // namespace testsupport
