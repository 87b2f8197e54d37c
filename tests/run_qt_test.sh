#!/usr/bin/env bash
# Runs one Qt Test executable for CTest. Qt Test exits 0 when every function passed or was
# skipped, so CTest would count a QSKIP as passed: a run that exits 0 and printed a "SKIP   :"
# line exits 77 instead, which veltrano_add_test declares as the skip code. Any other
# status, a failure beside a skip included, stays as it is, and a test ended by a signal ends
# this script by the same signal, so CTest still names the crash.
# (CTest's own SKIP_REGULAR_EXPRESSION is checked before the exit status and would report a
# test that skipped one function and failed another as skipped.)
# Usage: run_qt_test.sh TEST_EXECUTABLE [ARGUMENTS...]
set -u
log=$(mktemp) || exit 1
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
skipped=0
if [ "$status" -eq 0 ] && grep -q '^SKIP   : ' "$log"; then
  skipped=1
fi
rm -f "$log"
if [ "$status" -eq 77 ]; then
  status=1 # Qt Test's count of failed functions, which must not read as a skip
fi
if [ "$status" -gt 128 ]; then
  kill -s "$((status - 128))" $$
fi
if [ "$skipped" -eq 1 ]; then
  exit 77
fi
exit "$status"
