#!/bin/sh
# Builds and runs every test twice: as built for use (build/, warnings as
# errors), then under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, scripts/test-sanitized.sh).
set -eu
cd "$(dirname "$0")/.."
sh scripts/build.sh
(cd build && ctest --output-on-failure -j2)
sh scripts/test-sanitized.sh
