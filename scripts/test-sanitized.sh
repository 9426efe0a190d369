#!/bin/sh
# Builds everything into build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer (the programs the tests start too) and runs
# every test there. A memory error, a leak or undefined behaviour in any
# process fails its test. Leaks inside the system's font library are
# suppressed (scripts/lsan.supp); the project's own code never is.
set -eu
cd "$(dirname "$0")/.."
sh scripts/bootstrap.sh
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
# -O1 keeps the build and the runs quick; assertions stay on. Warnings are
# the first pass's business: the sanitizers' instrumentation makes GCC warn
# falsely (maybe-uninitialized inside the standard library's <regex>).
[ -f build-asan/build.ninja ] ||
  cmake -S . -B build-asan -G Ninja -DTRILUNE_SANITIZE=ON -DTRILUNE_WARNINGS_AS_ERRORS=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build build-asan
cd build-asan && ctest --output-on-failure -j2
