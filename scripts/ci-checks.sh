#!/usr/bin/env bash
# The checks CI runs after the test command (scripts/test.sh), on the same clone:
#  1. the rest of build/: the benchmarks, the screenshot and the man page, then the package
#     check (cpack, the package's files and dependencies, lintian when installed);
#  2. the tests and the fuzz harnesses built again with clang, AddressSanitizer and
#     UndefinedBehaviorSanitizer in build-asan/, at -O1: every test again, and each harness
#     once over its corpus in fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

cmake -S . -B build -DVELTRANO_WERROR=ON -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -L package

cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DVELTRANO_FUZZ=ON -DVELTRANO_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
cmake --build build-asan -j"$(nproc)" --target veltrano_tests veltrano_fuzzers
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_init_order=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE package
