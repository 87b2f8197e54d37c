// veltrano --check-language FILE: lists the captions of every window that a language file's
// texts make too long, without opening a window on the desktop.
#pragma once

#include <optional>

namespace shell {

// When the arguments ask for the check, runs it and returns the exit status: 0 every caption
// fits, 1 something is cut (listed on standard output), 2 wrong use or a file that cannot be
// read. Otherwise returns nothing and the configurator starts as usual. Must run before the
// application object exists.
std::optional<int> runLanguageCheckOption(int argc, char **argv);

} // namespace shell
