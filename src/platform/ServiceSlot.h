// Where a platform service is installed. Each service has a default that works, or fails
// clearly, so nothing ever calls through a null pointer; the GUI's entry point and the tests
// install their own implementations over it.
#pragma once

namespace platform::detail {

template<class Interface, class Default> class ServiceSlot
{
public:
    Interface &get() { return m_installed ? *m_installed : m_default; }
    // nullptr puts the default back.
    void install(Interface *service) { m_installed = service; }

private:
    Default m_default;
    Interface *m_installed = nullptr;
};

} // namespace platform::detail
