/*
 * Runs the ping as a loop on the calling thread, alternating short sleeps with event processing
 * until the current echo's reply arrives, time runs out or the caller stops it. Since events are
 * handled inside Ping_Device, the caller's own handlers can run before it returns.
 */
#include "update/PingProcedure.h"

#include "lang/texts/BootTexts.h"
#include "platform/Clock.h"
#include "platform/EchoClient.h"

#include <QCoreApplication>

#include <memory>

namespace boottcp {

PingResult Ping_Device(const QString &host, const std::function<bool()> &stopped)
{
    platform::Clock &clock = platform::clock();
    PingResult result;
    // The report of the most recent reply: 0 none yet, 1 answered, 2 not answered.
    int ping_ = 0;
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFF00 to 0x00000100 is
    // 512 ms.
    const std::uint32_t t0 = clock.tickCount();
    auto pastLimit = [&] { return std::uint32_t(clock.tickCount() - t0) > PingLimitMs; };

    for (;;) {
        // Each echo has its own slot: a reply that comes after the procedure gave up on it
        // changes nothing.
        struct Slot
        {
            bool replied = false;
            platform::EchoClient::Reply reply;
        };
        // The callback shares ownership, so a late reply still has valid memory to write to.
        const auto slot = std::make_shared<Slot>();
        platform::echoClient().sendEcho(host, host.toUtf8(), EchoWaitMs, [slot](const auto &reply) {
            slot->replied = true;
            slot->reply = reply;
        });
        ++result.echoes;
        do {
            clock.sleep(PingPollMs);
            QCoreApplication::processEvents();
            if (stopped && stopped())
                return PingResult {PingVerdict::NotFound, result.echoes, result.answers, QString()};
        } while (!slot->replied && !pastLimit());

        if (slot->replied) {
            if (slot->reply.failed())
                return PingResult {PingVerdict::Error, result.echoes, result.answers, slot->reply.error};
            ping_ = slot->reply.bytesReceived > 0 ? 1 : 2;
            if (ping_ == 1)
                ++result.answers;
        }
        if (result.answers >= AnswersWanted || pastLimit())
            break;
    }
    // An echo cut off by the limit leaves ping_ as it was: one answer followed by silence is still
    // Found, with answers at 1.
    result.verdict = ping_ == 1 ? PingVerdict::Found : PingVerdict::NotFound;
    return result;
}

int verdictText(PingVerdict verdict)
{
    switch (verdict) {
    case PingVerdict::Found:
        return TxtDeviceFound;
    case PingVerdict::NotFound:
        return TxtDeviceNotFound;
    case PingVerdict::Error:
        break;
    }
    return TxtCheckAddress;
}

} // namespace boottcp
