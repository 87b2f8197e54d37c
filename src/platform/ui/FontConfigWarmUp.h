// Reads the system's font configuration on a thread of its own while the application starts.
#pragma once

#include <thread>

namespace platform {

// Loading the font configuration (fontconfig parses every file of it and its font caches) is
// the longest single step of a window's start-up on Linux, and Qt takes it on the GUI thread
// when the first text is measured. It needs nothing from Qt, so the entry point starts it
// before the application object, and the main window makes what measures no text before it
// waits for it: the work overlaps instead of following on. Qt then finds the configuration
// loaded. Were Qt to measure a text earlier, it would load the configuration a second time
// beside this one: slower, never wrong.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Returns once the configuration is loaded (or loading failed, which Qt then reports).
    void wait();

    // On the GUI thread, before the first text is measured: waits for the warm-up running in
    // this process, if any.
    static void awaitLoaded();

private:
    std::thread m_thread;
};

} // namespace platform
