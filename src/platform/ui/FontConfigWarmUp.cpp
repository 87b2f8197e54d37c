#include "platform/ui/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

// The warm-up of this process; made, waited for and ended on the GUI thread only.
FontConfigWarmUp *running = nullptr;

} // namespace

// FcInit loads the configuration once per process; a later call, Qt's included, only finds it.
FontConfigWarmUp::FontConfigWarmUp()
    : m_thread([] { FcInit(); })
{
    running = this;
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
    if (running == this)
        running = nullptr;
}

void FontConfigWarmUp::awaitLoaded()
{
    if (running)
        running->wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
