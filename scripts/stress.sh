#!/bin/sh
# Stress run of one device, as many processes would use it at once, then the
# store's checks. Not part of the tests: it takes minutes (--short: about one).
#
#   writes   N processes, each M registry writes (reg set), each read back
#            at once (reg query) and again when all are done
#   engine   N engine runs at once (run TriluneAuto.exe 3), ROUNDS times
#   kills    K kill -9 of the engine mid-run, and K of a reg import of
#            IMPORT values mid-import, the store checked after each
#
# Prints, and exits 1 unless each is 0 (integrity: ok):
#   lost                  writes that succeeded but do not read back
#   errors                failed commands, engine runs and store uses
#   integrity             PRAGMA integrity_check of registry.db after every kill
#                         and at the end: "ok", or how many checks failed
#   half-applied imports  killed imports that left some of their values
# and, before them, how many of the kills stopped a program that was still
# running (a kill that comes after the end proves nothing).
#
# usage: scripts/stress.sh [--short]     (N=8 M=1000 ROUNDS=10 K=100 IMPORT=20000;
#                                         --short: N=4 M=100 ROUNDS=2 K=10)
set -eu
cd "$(dirname "$0")/.."
N=8 M=1000 ROUNDS=10 K=100 IMPORT=20000
if [ "${1:-}" = "--short" ]; then
  N=4 M=100 ROUNDS=2 K=10
fi
# STRESS_N, STRESS_M, STRESS_ROUNDS, STRESS_K and STRESS_IMPORT override them.
N=${STRESS_N:-$N} M=${STRESS_M:-$M} ROUNDS=${STRESS_ROUNDS:-$ROUNDS} K=${STRESS_K:-$K} IMPORT=${STRESS_IMPORT:-$IMPORT}

sh scripts/bootstrap.sh --fuzz
sh scripts/build.sh >/dev/null
bin=$(pwd)/build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
device=$work/device
export TRILUNE_DEVICE="$device"
dev() { "$bin/trilune-device" --device "$device" "$@"; }
"$bin/trilune-device" --device "$device" init >/dev/null
"$bin/trilune-device" --device "$device" install "$bin/Trilune-Pro.cab" >/dev/null

# Counters live in files: the writers run in subshells.
: >"$work/errors"
: >"$work/lost"
: >"$work/integrity"
: >"$work/half"
count() { echo 1 >>"$work/$1"; }
total() { wc -l <"$work/$1" | tr -d ' '; }
# A random delay in seconds between $1 and $2 (decimal).
between() { awk -v a="$1" -v b="$2" -v s="$(od -An -N4 -tu4 /dev/urandom)" 'BEGIN { srand(s); printf "%.3f", a + rand() * (b - a) }'; }
check_integrity() {
  result=$(sqlite3 "$device/registry.db" 'PRAGMA integrity_check' 2>&1 || true)
  [ "$result" = ok ] || { count integrity; echo "integrity: $result" >&2; }
}
# Seconds a command takes, to aim the kills inside its run.
duration() {
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || count errors
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }'
}

echo "stress: $N processes x $M writes, $N engine runs x $ROUNDS, $K kills of the engine and of an import of $IMPORT values"

# Writes, each read back at once by its writer.
writer() {
  key="HKLM\\Software\\Stress\\Writer$1"
  i=1
  while [ "$i" -le "$M" ]; do
    if dev reg set "$key" "v$i" dword "$i" 2>>"$work/stderr"; then
      echo "v$i" >>"$work/written$1"
      if got=$(dev reg query "$key" "v$i" 2>>"$work/stderr"); then
        [ "$got" = "dword $i" ] || count lost
      else
        count errors
      fi
    else
      count errors
    fi
    i=$((i + 1))
  done
}
p=1
while [ "$p" -le "$N" ]; do
  : >"$work/written$p"
  writer "$p" &
  p=$((p + 1))
done
wait
# Read back again once every writer has ended.
p=1
while [ "$p" -le "$N" ]; do
  dev reg query "HKLM\\Software\\Stress\\Writer$p" >"$work/values$p" 2>>"$work/stderr" || count errors
  while read -r name; do
    n=${name#v}
    grep -qx "\"$name\"=dword:$(printf '%08x' "$n")" "$work/values$p" || count lost
  done <"$work/written$p"
  p=$((p + 1))
done

# Engine runs at once.
round=1
while [ "$round" -le "$ROUNDS" ]; do
  p=1
  while [ "$p" -le "$N" ]; do
    (dev run TriluneAuto.exe 3 >/dev/null 2>>"$work/stderr" || count errors) &
    p=$((p + 1))
  done
  wait
  round=$((round + 1))
done

# The engine killed mid-run: timeout sends the kill itself, at a delay
# drawn within one run (a shell's sleep would take about as long as the run
# just to start). A kill that comes after the end changes nothing; the exit
# status, 137, tells which runs it stopped.
engine_time=$(duration "$bin/TriluneAuto" 3)
engine_killed=0
i=1
while [ "$i" -le "$K" ]; do
  status=0
  timeout -s KILL "$(between 0.001 "$engine_time")" "$bin/TriluneAuto" 3 >/dev/null 2>&1 || status=$?
  [ "$status" -eq 137 ] && engine_killed=$((engine_killed + 1))
  check_integrity
  i=$((i + 1))
done

# An import killed mid-import: all of its values or none of them.
{
  echo "Windows Registry Editor Version 5.00"
  echo
  echo "[HKEY_LOCAL_MACHINE\\Software\\Stress\\Import]"
  awk -v n="$IMPORT" 'BEGIN { for (i = 1; i <= n; ++i) printf "\"v%d\"=dword:%08x\n", i, i }'
} >"$work/import.reg"
import_key="HKLM\\Software\\Stress\\Import"
import_time=$(duration dev reg import "$work/import.reg")
completed=0
import_killed=0
i=1
while [ "$i" -le "$K" ]; do
  dev reg delete "$import_key" >/dev/null 2>&1 || true
  status=0
  timeout -s KILL "$(between "$(awk -v t="$import_time" 'BEGIN { print t * 0.05 }')" "$(awk -v t="$import_time" 'BEGIN { print t * 0.95 }')")" \
    "$bin/trilune-device" --device "$device" reg import "$work/import.reg" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 137 ] && import_killed=$((import_killed + 1))
  check_integrity
  if dev reg query "$import_key" >"$work/imported" 2>/dev/null; then
    values=$(grep -c '^"v' "$work/imported" || true)
    if [ "$values" -eq "$IMPORT" ]; then
      completed=$((completed + 1))
    else
      count half
    fi
  fi
  i=$((i + 1))
done

# The store still works.
check_integrity
dev reg set "HKLM\\Software\\Stress" Canary sz alive 2>>"$work/stderr" || count errors
[ "$(dev reg query "HKLM\\Software\\Stress" Canary 2>>"$work/stderr")" = "sz alive" ] || count errors

echo "engine run: ${engine_time}s, killed mid-run: $engine_killed of $K"
echo "import of $IMPORT values: ${import_time}s, killed mid-import: $import_killed of $K (found whole afterwards: $completed)"
if [ -s "$work/stderr" ]; then
  echo "first errors:" >&2
  sort "$work/stderr" | uniq -c | sort -rn | head -5 >&2
fi
integrity=ok
[ "$(total integrity)" -eq 0 ] || integrity="$(total integrity) checks failed"
echo "lost: $(total lost)"
echo "errors: $(total errors)"
echo "integrity: $integrity"
echo "half-applied imports: $(total half) of $K"
[ "$(total lost)" -eq 0 ] && [ "$(total errors)" -eq 0 ] && [ "$integrity" = ok ] && [ "$(total half)" -eq 0 ]
