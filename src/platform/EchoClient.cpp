/*
 * Gives callers one shared echo client, whose default answers every request with an error.
 */
#include "platform/EchoClient.h"

#include "platform/ServiceSlot.h"

#include <QTimer>

namespace platform {
namespace {

class NoEcho : public EchoClient
{
public:
    void sendEcho(const QString &, const QByteArray &, int, ReplyHandler onReply) override
    {
        // The zero timer defers onReply to the calling thread's event loop, so it never runs
        // inside sendEcho.
        QTimer::singleShot(0, [onReply = std::move(onReply)] {
            onReply(Reply {0, QStringLiteral("This build cannot send ICMP echo requests.")});
        });
    }
};

detail::ServiceSlot<EchoClient, NoEcho> &slot()
{
    static detail::ServiceSlot<EchoClient, NoEcho> s;
    return s;
}

} // namespace

EchoClient &echoClient()
{
    return slot().get();
}
void installEchoClient(EchoClient *client)
{
    slot().install(client);
}

} // namespace platform
