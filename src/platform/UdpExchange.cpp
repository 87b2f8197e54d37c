/*
 * Gives the program one shared UDP exchange and converts IPv4 addresses between dotted text and
 * numbers. Fetching and installing go through the same slot, so a replacement serves later callers
 * of udpExchange(). The fallback sends nothing and reports an error.
 */
#include "platform/UdpExchange.h"

#include "platform/ServiceSlot.h"

#include <QTimer>

namespace platform {
namespace {

class NoUdp : public UdpExchange
{
public:
    void exchange(Query, DoneHandler onDone) override
    {
        // Deferred to the event loop, so onDone never runs inside exchange() itself, just as with
        // a real query.
        QTimer::singleShot(0, [onDone = std::move(onDone)] {
            Outcome outcome;
            outcome.error = QStringLiteral("This build cannot send UDP datagrams.");
            onDone(outcome);
        });
    }
};

detail::ServiceSlot<UdpExchange, NoUdp> &slot()
{
    static detail::ServiceSlot<UdpExchange, NoUdp> s;
    return s;
}

} // namespace

std::optional<Ipv4Address> parseIpv4(QStringView text)
{
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    Ipv4Address address = 0;
    for (QStringView part : parts) {
        part = part.trimmed();
        // At most three digits keep octet within 999, so it cannot overflow before the range
        // check.
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        unsigned octet = 0;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            octet = octet * 10 + unsigned(c.unicode() - u'0');
        }
        if (octet > 255)
            return std::nullopt;
        address = address << 8 | octet;
    }
    return address;
}

QString ipv4Text(Ipv4Address address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg(address >> 16 & 0xff)
        .arg(address >> 8 & 0xff)
        .arg(address & 0xff);
}

UdpExchange &udpExchange()
{
    return slot().get();
}
void installUdpExchange(UdpExchange *exchange)
{
    slot().install(exchange);
}

} // namespace platform
