/*
 * Hands out one process-wide clock, by default a wrapper over std::chrono::steady_clock, which
 * installClock can swap.
 */
#include "platform/Clock.h"

#include "platform/ServiceSlot.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SteadyClock : public Clock
{
public:
    std::uint32_t tickCount() override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps the low 32 bits: a count of 4294967301 ms comes back as 5.
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

detail::ServiceSlot<Clock, SteadyClock> &slot()
{
    static detail::ServiceSlot<Clock, SteadyClock> s;
    return s;
}

} // namespace

Clock &clock()
{
    return slot().get();
}
void installClock(Clock *clock)
{
    slot().install(clock);
}

} // namespace platform
