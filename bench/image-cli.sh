#!/usr/bin/env bash
# The whole `veltrano-cli build-image` process on a full project, side by side with
# `veltrano-cli --help` (the cost of starting the tool at all; goal: at most 1.5x), and on a
# project whose DMX document has 100 000 rows, side by side with the full one; then
# build-image on DMX documents of growing size (goal: the time linear in the size, the peak
# memory added under 3x the document).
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
"$bench" --write-large-project "$work/Large"
hyperfine -N --warmup 20 --runs 300 \
  -n "veltrano-cli --help" "$cli --help" \
  -n "build-image, 512 rows" "$cli build-image $work/Full" \
  -n "build-image, 100 000 rows" "$cli build-image $work/Large"
echo
echo "The same, alternating the commands run by run (robust against a changing load):"
"$bench" --cli "$cli" --runs 300
echo
"$bench" --cli "$cli" --sizes
