#!/usr/bin/env bash
# The whole `veltrano-cli build-image` process on a full project, side by side with
# `veltrano-cli --help` (the cost of starting the tool at all). Goal: at most 1.5x.
# Usage: bench/image-cli.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli="$build/bin/veltrano-cli"
bench="$build/bench/bench_image"
for f in "$cli" "$bench"; do
  [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is needed: apt-get install -y hyperfine" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-project "$work/Full"
hyperfine -N --warmup 20 --runs 300 \
  -n "veltrano-cli --help" "$cli --help" \
  -n "veltrano-cli build-image" "$cli build-image $work/Full"
echo
echo "The same, alternating the two commands run by run (robust against a changing load):"
"$bench" --cli "$cli" --runs 300
