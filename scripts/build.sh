#!/bin/sh
# Configures (once) and builds everything into build/.
set -eu
cd "$(dirname "$0")/.."
sh scripts/bootstrap.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build
