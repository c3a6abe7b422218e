#!/usr/bin/env bash
# make test: runs every test of a build folder and prints a short summary:
# the output of the tests that failed (whole), the ones skipped, and the
# totals. Everything ctest printed is kept in BUILD/Testing/make-test.log.
#   scripts/run-tests.sh BUILD JOBS
set -u
build=${1:-build}
jobs=${2:-2}
log="$build/Testing/make-test.log"
mkdir -p "$build/Testing"

(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 300) >"$log" 2>&1
status=$?

# A test's status line is "  n/m Test  #k: Name ....   Passed  0.1 sec"; the
# output of a failed one follows its line up to the next status line.
awk '
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ { failed = ($0 !~ / Passed +[0-9.]+ sec$/ && $0 !~ /Skipped/) }
  /^[0-9]+% tests passed/ { failed = 0; summary = 1 }
  failed || summary { print }
' "$log"
if [ $status -ne 0 ] && ! grep -q '^[0-9]*% tests passed' "$log"; then
  # ctest itself failed (no tests found, a bad folder): show all it said.
  cat "$log"
fi
echo "(the whole test output: $log)"
exit $status
