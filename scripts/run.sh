#!/usr/bin/env bash
# Builds the configurator and starts it. Its folders (MASTER, PROJECTS, LANGUAGE) and its
# settings file Veltrano.xml live beside the executable, in build/bin. It opens a window, so it
# needs a display: it says so and stops at once without one.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, and the configurator opens a window." >&2
  echo "Run it in a desktop session (or over ssh -X), or on a virtual display: xvfb-run ./scripts/run.sh" >&2
  exit 1
fi
scripts/install-deps.sh
# The settings of scripts/test.sh, so that either command reuses what the other built.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S . -B build -DVELTRANO_WERROR=ON -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target veltrano veltrano-cli
exec build/bin/veltrano
