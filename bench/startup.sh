#!/usr/bin/env bash
# Start-up of the configurator against Qt's smallest window program and against a plain window
# with the configurator's 21 controls, as whole processes on a private Xvfb display (the xcb
# platform, as on a desktop). Goal: answering input at most 1.15x hello world. Installs what
# only this benchmark needs, builds, runs bench_startup, then shows where the configurator's
# start goes: the dynamic loader's statistics (LD_DEBUG=statistics) and bench_startup_phases.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (defaults: build, 31)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-31}

if [ -z "${VELTRANO_STARTUP_SESSION:-}" ]; then
  scripts/install-deps.sh
  # A virtual X server, and the XCB headers (with Damage) of the benchmark's own X client.
  packages=(xvfb libxcb1-dev libxcb-damage0-dev pkgconf)
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi

  # Configured again, so that a build made before the headers were there gains bench_startup.
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j"$(nproc)" --target veltrano bench_hello_world bench_plain_window bench_startup \
    bench_startup_phases

  # The X server and both programs run at the highest priority granted, the same for both.
  VELTRANO_STARTUP_SESSION=1 exec bench/boosted.sh "$PWD/bench/startup.sh" "$build" "$runs"
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$work/display")"
load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"; }
load
"$build/bench/bench_startup" --runs "$runs"
load

# The dynamic loader's share, from a copy that runs in a folder of its own and is stopped once
# its libraries are loaded and relocated (the statistics are printed before main()).
echo "dynamic loading (LD_DEBUG=statistics), libraries mapped once the window is up:"
mkdir -p "$work/copy"
for program in "$build/bench/bench_hello_world" "$build/bin/veltrano"; do
  cp "$program" "$work/copy/"
  copy="$work/copy/$(basename "$program")"
  XDG_RUNTIME_DIR="$work" LD_DEBUG=statistics LD_DEBUG_OUTPUT="$work/ld" "$copy" &
  pid=$!
  sleep 2
  libraries=$(grep -c '\.so' <(awk '{print $6}' "/proc/$pid/maps" | sort -u))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "  $(basename "$program"): $libraries shared objects mapped; $(grep -h -E 'total startup time|number of relocations:' "$work/ld.$pid" | sed 's/^ *[0-9]*: *//' | tr -s ' \t' ' ' | paste -sd';')"
done
echo "configurator by phase:"
"$build/bench/bench_startup_phases" 21
