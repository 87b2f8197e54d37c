#!/usr/bin/env bash
# Checks, without changing anything, that every C++ file under src/, tests/, bench/ and fuzz/
# matches .clang-format; names each place that does not and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
clang-format --dry-run -Werror "${files[@]}"
