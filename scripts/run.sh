#!/usr/bin/env bash
# Builds the configurator and starts it. Its folders (MASTER, PROJECTS, LANGUAGE) and its
# settings file Veltrano.xml live beside the executable, in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)" --target veltrano veltrano-cli
exec build/bin/veltrano
