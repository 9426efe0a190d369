#!/bin/sh
# The main job: on the default device (made when missing, with the default
# store written when it has none), apply a profile through TriluneAuto as
# the platform would start it, and show what changed in the platform's
# settings and what the journal recorded.
#   scripts/main-job.sh [PROFILE]     (default 5, "Car")
set -eu
cd "$(dirname "$0")/.."
sh scripts/build.sh >/dev/null
BIN="$PWD/build/bin"
PROFILE="${1:-5}"
device() { "$BIN/trilune-device" "$@"; }

if ! device state >/dev/null 2>&1; then
  device init
fi
if ! device reg query 'HKEY_LOCAL_MACHINE\Software\Trilune' Current >/dev/null 2>&1; then
  echo "writing the default store"
  "$BIN/trilune-default-store"
fi

# One line per value, "[key] "name"=data", so that a diff names the key.
flat() { awk '/^\[/ { key = $0; next } NF && key != "" { print key " " $0 }'; }

before=$(mktemp); after=$(mktemp); state_before=$(mktemp); state_after=$(mktemp)
trap 'rm -f "$before" "$after" "$state_before" "$state_after"' EXIT
device reg export HKEY_CURRENT_USER | flat >"$before"
device state | grep -v '^clock:' >"$state_before"
last=$(device log | tail -n 1 | sed -n 's/^{"seq":\([0-9]*\),.*/\1/p')

name=$(device reg query "HKEY_LOCAL_MACHINE\\Software\\Trilune\\$PROFILE" Name 2>/dev/null | sed 's/^sz //' || true)
echo "== applying profile $PROFILE${name:+ ($name)}: trilune-device run TriluneAuto.exe $PROFILE"
device run TriluneAuto.exe "$PROFILE"
device settle

device reg export HKEY_CURRENT_USER | flat >"$after"
device state | grep -v '^clock:' >"$state_after"
echo "== platform settings, before (-) and after (+)"
diff "$before" "$after" | sed -n 's/^< /- /p; s/^> /+ /p' | grep . || echo "(no change)"
echo "== device state, before (-) and after (+)"
diff "$state_before" "$state_after" | sed -n 's/^< /- /p; s/^> /+ /p' | grep . || echo "(no change)"
echo "== journal of this run"
device log --since "${last:-0}"
