#!/bin/sh
# CI after the tests: every fuzz target for 30 seconds on its seeds, then the
# short stress run. Fails on any crash and on any stress figure but 0 (and
# integrity "ok"); both run either way, so that one report shows both.
set -eu
cd "$(dirname "$0")/.."
status=0
sh scripts/fuzz.sh 30 || status=1
sh scripts/stress.sh --short || status=1
exit $status
