#include "platform/ui/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform
{

// FcInit loads the configuration once per process; a later call, Qt's included, only finds it.
FontConfigWarmUp::FontConfigWarmUp()
    : m_thread([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
