#include "platform/ui/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {
namespace {

// The warm-up of this process; made, waited for and ended on the GUI thread only.
FontConfigWarmUp *running = nullptr;

} // namespace

// FcInit loads the configuration once per process; a later call, Qt's included, only finds it.
FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        return; // no thread to be had: Qt loads the configuration itself, as without this
    }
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
