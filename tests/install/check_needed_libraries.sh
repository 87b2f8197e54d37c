#!/usr/bin/env bash
# The load-time guard of the configurator's start: every shared library that the executable
# needs when it is loaded (its DT_NEEDED entries) must be on the list below. Each library
# more is loaded, with everything it needs in turn, before main() on every start; what only a
# later action needs (libcurl for the version check, say) is opened when that action runs.
# Reads the ELF file, no clock: the start-up's time is the benchmark's (bench/startup.sh).
# Usage: check_needed_libraries.sh EXECUTABLE
set -euo pipefail
executable=$1

allowed=(
  libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6   # the window toolkit
  libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6     # the C and C++ runtime
  # The font configuration, loaded beside Qt's start by the entry point (FontConfigWarmUp);
  # Qt's platform plugin loads this same library at every start anyway, so it costs nothing more.
  libfontconfig.so.1
)
# Not here on purpose: libQt6PrintSupport, which the print module (veltrano-print.so) brings
# when Ctrl+P first opens the print dialog; libcurl, which the version check opens when it
# first runs; libQt6Svg and libQt6Network.

command -v readelf >/dev/null || { echo "readelf (binutils) is not installed"; exit 77; }
needed=$(readelf -d "$executable" | sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no DT_NEEDED entries read from $executable"; exit 1; }

status=0
for library in $needed; do
  ok=0
  for a in "${allowed[@]}"; do
    [ "$library" = "$a" ] && ok=1 && break
  done
  if [ $ok -eq 1 ]; then
    echo "  needed: $library"
  else
    echo "  NOT ALLOWED at load time: $library"
    status=1
  fi
done
[ $status -eq 0 ] && echo "$(wc -w <<<"$needed") libraries needed at load time, all allowed"
exit $status
