#!/usr/bin/env bash
# make fuzz: builds the fuzz targets of tests/fuzz with clang, libFuzzer and
# the address and undefined-behaviour sanitizers, then runs each target for
# FUZZ_SECONDS (default 60) over a corpus seeded from the delivered files
# and the table's hand-made inputs, at most FUZZ_JOBS (default 3) at once,
# at the lowest priority. Ends with one line per target:
#   charts: 1234567 executions, 0 crashes
# and fails when any target found a crash; a crash's input is in
# FUZZ_BUILD/crashes/<target>/ (keep it in tests/fuzz/regressions/<target>/
# once fixed). FUZZ_TARGETS names the targets to run (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-3}
# The build's own packages first, then clang with its fuzzer runtime:
# installed with apt-get when root, else named.
scripts/ensure-deps.sh || exit 1
find_clang() {
  cxx=${FUZZ_CXX:-}
  if [ -z "$cxx" ]; then
    for candidate in clang++-14 clang++; do
      if command -v "$candidate" >/dev/null 2>&1; then cxx=$candidate; break; fi
    done
  fi
}
has_fuzzer_runtime() {
  compgen -G "$("$cxx" -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null
}
find_clang
if [ -z "$cxx" ] || ! has_fuzzer_runtime; then
  packages="clang-14 libclang-rt-14-dev"
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing for make fuzz: $packages"
    # shellcheck disable=SC2086
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null
    find_clang
  fi
  if [ -z "$cxx" ] || ! has_fuzzer_runtime; then
    echo "make fuzz needs clang and its fuzzer runtime: apt-get install $packages" >&2
    exit 1
  fi
fi

# FUZZ_SKIP_BUILD=1 runs the programs built before (for runs side by side).
if [ "${FUZZ_SKIP_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLOT_FUZZ=ON -DPLOT_SANITIZE=ON -DPLOT_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-8}" --target plot_fuzz fuzz_seeds
fi

fuzzer="$build/tests/fuzz/plot_fuzz"
seeds="$build/tests/fuzz/fuzz_seeds"
targets=${FUZZ_TARGETS:-$("$seeds" --list | cut -d' ' -f1)}
# The targets write a file for every input: in memory where the machine can.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

run_one() {
  local target=$1
  local length
  length=$("$seeds" --list | awk -v t="$target" '$1 == t { print $2 }')
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target" log="$build/logs/$target.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  "$seeds" "$target" "$corpus"
  local kept=()
  if [ -d tests/fuzz/regressions/"$target" ]; then kept=(tests/fuzz/regressions/"$target"); fi
  PLOT_FUZZ_TARGET=$target nice -n 19 "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$length" \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${kept[@]}" >"$log" 2>&1 || true
}

running=0
for target in $targets; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for target in $targets; do
  log="$build/logs/$target.log"
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  crashes=$(find "$build/crashes/$target" -type f | wc -l)
  echo "$target: ${executions:-0} executions, $crashes crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$executions" ]; then
    failed=1
    grep -m3 -E 'ERROR|plot_fuzz|runtime error|SUMMARY' "$log" | sed "s/^/  $target: /" || true
  fi
done
exit "$failed"
