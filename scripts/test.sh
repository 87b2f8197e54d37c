#!/usr/bin/env bash
# Builds the configurator, veltrano-cli and every test (warnings as errors) and runs every
# test once, widget tests offscreen. Before the build, the formatting check. The slower checks
# (sanitizers, fuzz corpora, benchmarks and the package) are in scripts/ci-checks.sh, which
# CI runs after this.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The formatting check first, since it takes a second: clang-format --dry-run -Werror.
scripts/check-format.sh
# Ninja for a new build folder; an existing one keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
# Release (-O2, no debug information): the same code as the default RelWithDebInfo, without
# the cost of writing debug information, about a fifth of the build. run.sh and ci-checks.sh
# use the same type for build/, so the three never rebuild each other's objects.
cmake -S . -B build -DVELTRANO_WERROR=ON -DCMAKE_BUILD_TYPE=Release
# Only what the tests run: the benchmarks, the screenshot and the man page are built where they
# are used (scripts/ci-checks.sh, cmake --install, cpack).
cmake --build build -j"$(nproc)" --target veltrano veltrano-cli veltrano_tests
ctest --test-dir build --output-on-failure -j"$(nproc)"
