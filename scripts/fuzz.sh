#!/usr/bin/env bash
# Fuzzes each harness in fuzz/ for SECONDS seconds (default 60), one after the other, or only
# the harnesses named: scripts/fuzz.sh 600 xml settings
#
# Builds the harnesses in build-asan/ (the sanitizer build of scripts/test.sh). Each starts
# from its seed corpus fuzz/corpus/<harness>/ and keeps what it learns in
# build-asan/fuzz/work/<harness>/. A run goes on after a fault (libFuzzer's fork mode): every
# input that breaks a property, crashes, runs out of memory or takes too long is saved in
# build-asan/fuzz/findings/<harness>/. Copy such an input into fuzz/corpus/<harness>/ with a
# name that says what it found, so that every later test run checks it again.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(xml pargen dmx settings language image)

scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DVELTRANO_FUZZ=ON -DVELTRANO_WERROR=ON >/dev/null
cmake --build build-asan -j"$(nproc)" --target veltrano_fuzzers

dictionary() {
  case $1 in
    xml | pargen | dmx | settings) echo "-dict=fuzz/dict/xml.dict" ;;
    language) echo "-dict=fuzz/dict/language.dict" ;;
  esac
}

found=()
for h in "${harnesses[@]}"; do
  work=build-asan/fuzz/work/$h
  findings=build-asan/fuzz/findings/$h
  mkdir -p "$work" "$findings"
  before=$(find "$findings" -type f | wc -l)
  echo "== fuzz_$h for $seconds s"
  # shellcheck disable=SC2046 # no dictionary gives no argument
  build-asan/fuzz/fuzz_"$h" -rss_limit_mb=512 -timeout=5 -max_total_time="$seconds" $(dictionary "$h") \
    -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -artifact_prefix="$findings/" \
    "$work" "fuzz/corpus/$h" || true
  after=$(find "$findings" -type f | wc -l)
  [ "$after" -gt "$before" ] && found+=("$h: $((after - before))")
done

if [ ${#found[@]} -gt 0 ]; then
  echo "New findings (in build-asan/fuzz/findings/):" "${found[@]}" >&2
  exit 1
fi
echo "No new finding in ${harnesses[*]}."
