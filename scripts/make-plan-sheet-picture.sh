#!/usr/bin/env bash
# Makes docs/plan-sheet.png, the README's example plan sheet, from the
# example garden in docs/plan-sheet-garden/ with the delivered charts:
#   scripts/make-plan-sheet-picture.sh [BUILD]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
disk=$(mktemp -d)
trap 'rm -rf "$disk"' EXIT
cp "$root"/docs/plan-sheet-garden/* "$root"/data/VGDIMTAB.GT "$root"/data/VEGWHEN3.GT "$disk"/
# A fixed day printed on the sheet, so that the picture is made again alike.
SOURCE_DATE_EPOCH=1776000000 PLOT_DISK="$disk" "$build/plotplanner" --sheet HOME --output "$root/docs/plan-sheet.png"
