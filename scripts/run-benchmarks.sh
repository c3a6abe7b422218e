#!/usr/bin/env bash
# Runs every benchmark program of the build's bench folder, then prints the
# results of all of them last, one "name: value unit" line each.
set -u
dir=${1:-build/bench}
cd "$dir" || exit 1
results=$(mktemp)
trap 'rm -f "$results"' EXIT
status=0
for program in handover_bench host_bench window_bench layout_bench plottext_bench sheet_bench; do
  [ -x "./$program" ] || continue
  "./$program" | tee -a "$results" || status=1
done
echo
grep -E '^[a-z0-9_]+: [-0-9.]+ [^ ]+$' "$results"
exit $status
