#!/usr/bin/env bash
# Runs a benchmark in a session of its own whose scheduling group, and the benchmark itself,
# get the highest priority the machine grants, so that other work on a shared machine disturbs
# its figures less (the kernel shares the processors between such groups first). Only root may
# raise them; anyone else measures at the usual priority.
# Usage: bench/boosted.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [ -z "${VELTRANO_BOOSTED:-}" ]; then
  VELTRANO_BOOSTED=1 exec setsid --wait "$0" "$@"
fi
echo -20 2>/dev/null >/proc/self/autogroup || true
exec nice -n -20 "$@"
