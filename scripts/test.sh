#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (widget tests offscreen).
# Then builds the tests and the fuzz harnesses again with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, in build-asan/) and runs them: the tests, and each
# harness once over its corpus in fuzz/corpus/. Before the builds, the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The formatting check first, since it takes a second: clang-format --dry-run -Werror.
scripts/check-format.sh
cmake -S . -B build -DVELTRANO_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The sanitizer build compiles only what it runs: no benchmarks, no configurator executable.
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DVELTRANO_FUZZ=ON -DVELTRANO_WERROR=ON
cmake --build build-asan -j"$(nproc)" --target veltrano_tests veltrano_fuzzers
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_init_order=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

