#!/usr/bin/env bash
# make tidy: runs clang-tidy with the checks of .clang-tidy over every source
# file the build compiles (its compile_commands.json), in parallel; any
# finding fails. TIDY_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TIDY_BUILD:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# clang-tidy 16 from the distribution: 14 cannot read the C++ library's
# std::source_location, which the module tests use.
runner=run-clang-tidy-16
if ! command -v "$runner" >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing clang-tidy-16"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-tidy-16 >/dev/null
  else
    echo "make tidy needs clang-tidy 16 (Debian: apt-get install clang-tidy-16)" >&2
    exit 1
  fi
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: build first (make build)" >&2
  exit 1
fi

log="$build/clang-tidy.log"
# The checks and the header filter come from .clang-tidy.
if "$runner" -p "$build" -j "$jobs" -quiet "$PWD/(platform|shared|start|main|where|what|layout|season|plotgfx|plottext|chart|sheet|tools|tests|bench)/" \
    >"$log" 2>&1 && ! grep -q 'warning:\|error:' "$log"; then
  echo "clang-tidy: no findings"
  exit 0
fi
grep -E 'warning:|error:' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2 || cat "$log" >&2
echo "clang-tidy found the above (the whole output: $log)" >&2
exit 1
