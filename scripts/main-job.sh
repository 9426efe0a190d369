#!/bin/sh
# The main job: on the default device (made when missing, the product
# installed from its package when it is not), start the shell, tap the
# third profile button of the Today item, and show what a user would: the
# Today screen before and after, what changed in the platform's settings
# and the device state, and what the journal recorded.
#   scripts/main-job.sh        (run it again: it reuses the device and the shell)
set -eu
cd "$(dirname "$0")/.."
sh scripts/build.sh >/dev/null
BIN="$PWD/build/bin"
device() { "$BIN/trilune-device" "$@"; }
OUT="$PWD/build/main-job"
mkdir -p "$OUT"

if ! device state >/dev/null 2>&1; then
  device init
fi
# One line per value, "[key] "name"=data", so that a diff names the key.
flat() { awk '/^\[/ { key = $0; next } NF && key != "" { print key " " $0 }'; }

# The platform's settings before anything of this run: the first run shows
# what the product did to a new phone, a later one what the tap changed.
before=$(mktemp); after=$(mktemp); state_before=$(mktemp); state_after=$(mktemp)
trap 'rm -f "$before" "$after" "$state_before" "$state_after"' EXIT
device reg export HKEY_CURRENT_USER | flat >"$before"
device state | grep -v '^clock:' >"$state_before"

if ! device packages | grep -q '^Trilune-Pro	'; then
  echo "== installing build/bin/Trilune-Pro.cab"
  device install "$BIN/Trilune-Pro.cab"
fi
if ! device shell status | grep -q '^shell runs'; then
  device shell start
fi
last=$(device log | tail -n 1 | sed -n 's/^{"seq":\([0-9]*\),.*/\1/p')
current=$(device reg query 'HKEY_LOCAL_MACHINE\Software\Trilune' Current | sed 's/^dword //')

device today snap "$OUT/today-before.png" >/dev/null
echo "== the Today screen before: $OUT/today-before.png"
device today items
slot=$(device reg query 'HKEY_LOCAL_MACHINE\Software\Trilune' Profile3 | sed 's/^dword //')
name=$(device reg query "HKEY_LOCAL_MACHINE\\Software\\Trilune\\$((slot))" Name 2>/dev/null | sed 's/^sz //' || true)
echo "== tapping the third profile button (profile $((slot))${name:+, $name}): trilune-device today tap 120 10"
device today tap 120 10
device settle
device today snap "$OUT/today-after.png" >/dev/null
echo "== the Today screen after: $OUT/today-after.png"

device reg export HKEY_CURRENT_USER | flat >"$after"
device state | grep -v '^clock:' >"$state_after"
echo "== current profile: $((current)) before the tap, $(($(device reg query 'HKEY_LOCAL_MACHINE\Software\Trilune' Current | sed 's/^dword //'))) after"
echo "== platform settings, before this run (-) and after the tap (+)"
diff "$before" "$after" | sed -n 's/^< /- /p; s/^> /+ /p' | grep . || echo "(no change)"
echo "== device state, before this run (-) and after the tap (+)"
diff "$state_before" "$state_after" | sed -n 's/^< /- /p; s/^> /+ /p' | grep . || echo "(no change)"
echo "== journal of the tap"
device log --since "${last:-0}"
