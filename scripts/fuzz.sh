#!/bin/sh
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each, one after the other on one
# core, for SECONDS on its seeds. Prints per target the executions per second
# and the crashes; a run stops at its first crash, whose input is kept in
# build-fuzz/crashes/TARGET/. Exit code 1 when any target crashed.
#
# usage: scripts/fuzz.sh [SECONDS [TARGET...]]     (default: 60 s, every target)
#
# The corpus each target grows is kept in build-fuzz/corpus/TARGET/ for the
# next run; the seeds are fuzz/corpus/TARGET/ (the skins in art/skins too,
# and the resource module of the UI tests for res_file).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-res_file registry_import calendar skin_bitmap engine_command setup_document}

sh scripts/bootstrap.sh --fuzz
if [ ! -f build-fuzz/build.ninja ]; then
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTRILUNE_FUZZ=ON >/dev/null
fi
cmake --build build-fuzz -j "${TRILUNE_JOBS:-2}" >build-fuzz/build.log 2>&1 || {
  tail -40 build-fuzz/build.log
  exit 1
}

seeds() {
  [ -d "fuzz/corpus/$1" ] && echo "fuzz/corpus/$1"
  case $1 in
    skin_bitmap) echo art/skins ;;
    res_file) echo build-fuzz/seeds/res_file ;;
  esac
}

# libical keeps its zone tables between calendars, so nearly every input
# would look like a leak and stop for a full leak scan: the calendar's leaks
# are looked for once, when its run ends. A calendar of 2 KB holds a zone and
# several events (the largest seed, 1.6 KB, holds a zone and five): libFuzzer
# would let inputs grow to 4 KB, whose parsing, copying and writing back cost
# up to twice as much and reach little more of the model.
options() {
  case $1 in
    calendar) echo -detect_leaks=0 -max_len=2048 ;;
  esac
}

printf '%-16s %10s %14s %12s %8s\n' target "execs/s" "execs/cpu-s" executions crashes
failed=0
for target in $targets; do
  program=build-fuzz/bin/${target}_fuzzer
  [ -x "$program" ] || { echo "no fuzz target $target" >&2; exit 2; }
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/crashes/$target"
  log=build-fuzz/$target.log
  before=$(ls "build-fuzz/crashes/$target" | wc -l)
  # An input that takes 25 s (wall clock: generous on a shared machine)
  # counts as a crash too; so does running out of memory.
  status=0
  # On a shared machine the wall clock undercounts: executions per second
  # of the fuzzer's own CPU time are shown too.
  # The sanitizer keeps freed memory from reuse in a quarantine of 256 MB by
  # default; 10 MB (as large fuzzing services run) still catches a use after
  # free of the same input, and spares the calendar, whose parser allocates
  # and frees many small pieces, about a tenth of its time.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=10} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    /usr/bin/time -f '%U %S' -o "$log.cpu" "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$target/" $(options "$target") "build-fuzz/corpus/$target" $(seeds "$target") \
      >"$log" 2>&1 || status=$?
  cpuUsed=$(awk 'END { print $1 + $2 }' "$log.cpu")
  after=$(ls "build-fuzz/crashes/$target" | wc -l)
  crashes=$((after - before))
  [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ] && crashes=1
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  perCpu=$(awk -v n="${runs:-0}" -v t="$cpuUsed" 'BEGIN { if (t > 0) printf "%d", n / t; else print "?" }')
  printf '%-16s %10s %14s %12s %8s\n' "$target" "${rate:-?}" "$perCpu" "${runs:-?}" "$crashes"
  if [ "$crashes" -ne 0 ]; then
    failed=1
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error|deadly signal' "$log" >&2 || true
    ls -t "build-fuzz/crashes/$target" | head -1 | sed "s|^|  input: build-fuzz/crashes/$target/|" >&2
    echo "  log: $log" >&2
  fi
done
exit $failed
