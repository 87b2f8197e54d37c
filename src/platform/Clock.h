// The millisecond tick counter and sleeping, as a service that tests replace with a clock
// they move themselves.
#pragma once

#include <cstdint>

namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock, wrapping at 2^32: take differences as unsigned
    // 32-bit values and the wrap does no harm.
    virtual std::uint32_t tickCount() = 0;
    // Blocks the calling thread for about ms milliseconds.
    virtual void sleep(int ms) = 0;
};

// The installed clock; the default is the system's monotonic clock.
Clock &clock();
// nullptr puts the default back.
void installClock(Clock *clock);

} // namespace platform
