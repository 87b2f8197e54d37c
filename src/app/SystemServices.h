// The system's own implementations of the services that tests replace: the ICMP echo client,
// the UDP exchange and the program runner. The GUI's entry point and veltrano-cli install them.
#pragma once

namespace app {

// Installs them for the rest of the run.
void installSystemServices();

} // namespace app
