#!/bin/sh
# Installs the Debian packages the build needs when they are missing.
# usage: bootstrap.sh [--fuzz]
set -eu
PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libsqlite3-dev libsodium-dev libical-dev"
# The package installer reads and writes cabinets with libgcab and their
# _setup.xml with pugixml.
PACKAGES="$PACKAGES libgcab-dev libpugixml-dev"
# Dialogs are drawn with Qt in fonts close to the phone's; windres of the
# mingw cross binutils (with the C preprocessor) compiles the resource scripts.
PACKAGES="$PACKAGES qt6-base-dev binutils-mingw-w64-x86-64 cpp fonts-dejavu-core fonts-urw-base35"
# --fuzz: also what the fuzz and stress runs need (scripts/fuzz.sh,
# scripts/stress.sh): clang with libFuzzer and the sanitizers' run-time, and
# the sqlite3 shell for the store's integrity check, time for CPU seconds.
[ "${1:-}" = "--fuzz" ] && PACKAGES="$PACKAGES clang libclang-rt-dev sqlite3 time"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "bootstrap: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
