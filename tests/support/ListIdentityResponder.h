// A small EtherNet/IP adapter for tests and benchmarks: it answers ListIdentity requests on
// a UDP port of its own, on a thread of its own, with an identity the test chooses.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace testsupport {

// What the responder says of itself.
struct IdentityFields
{
    std::uint16_t vendorId = 1234;
    std::uint16_t deviceType = 12;
    std::uint16_t productCode = 40213;
    std::uint8_t revisionMajor = 1;
    std::uint8_t revisionMinor = 101;
    std::uint16_t status = 0x0030;
    std::uint32_t serialNumber = 0x00A1B2C3;
    QByteArray productName = "PX40213 EtherNet/IP DMX";
    std::uint8_t state = 3;
    std::uint32_t socketAddress = 0x7F000001; // host byte order
};

// A ListIdentity reply to a request with the given 8-byte sender context, written out field
// by field.
QByteArray listIdentityReply(const QByteArray &context, const IdentityFields &fields = {});

class ListIdentityResponder
{
public:
    // The datagrams to send back to one request; by default the reply of `identity` to every
    // ListIdentity request, nothing to anything else.
    using Answer = std::function<QList<QByteArray>(const QByteArray &request)>;

    // Binds address:port (host byte order; port 0 takes a free one) and starts answering,
    // each answer after delayMs.
    explicit ListIdentityResponder(std::uint32_t address = 0x7F000001, std::uint16_t port = 0,
        IdentityFields identity = {}, Answer answer = {}, int delayMs = 0);
    ~ListIdentityResponder();
    ListIdentityResponder(const ListIdentityResponder &) = delete;
    ListIdentityResponder &operator=(const ListIdentityResponder &) = delete;

    bool isReady() const { return m_socket >= 0; }
    const QString &failure() const { return m_failure; }
    std::uint16_t port() const { return m_port; }
    int requests() const { return m_requests; }

private:
    void serve();

    int m_socket = -1;
    std::uint16_t m_port = 0;
    QString m_failure;
    IdentityFields m_identity;
    Answer m_answer;
    int m_delayMs;
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_requests {0};
    std::thread m_thread;
};

} // namespace testsupport
