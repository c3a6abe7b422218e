#!/usr/bin/env bash
# Makes the pictures of the README's "Plan your first garden" by walking a
# new garden through the real planner, as a gardener would: the planner runs
# in a terminal of tmux's, keys are typed one at a time, and PLOT_SNAPSHOT
# saves a picture of the screen at each wait for a key; the walk keeps the
# pictures the README shows, the printer's output (LPT1.TXT) and the plan
# sheet.
#   scripts/readme-pictures.sh [BUILD [FOLDER]]
# BUILD is the build folder (default: build), FOLDER where the pictures go
# (default: docs/first-garden). The same build makes the same files: each
# key is typed only once the program waits for it, so the programs see the
# same keys at the same points every time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/first-garden}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
socket=plot-readme-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/disk" "$work/snapshots"

fail() {
  echo "readme-pictures: $*" >&2
  echo "--- the screen:" >&2
  tmux -L "$socket" capture-pane -p >&2 || true
  exit 1
}

# The planner alone in an 80x25 terminal, with a diskette of its own, no
# setting of the caller's, and the pauses after messages taking no time.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color PLOT_DISK=$work/disk \
   PLOT_SNAPSHOT=$work/snapshots PLOT_PAUSE_US=0 PLOT_GRAPHICS=braille PLOT_DISPLAY=colour \
   XDG_STATE_HOME=$work/state $build/plotplanner; echo \$? >$work/status; sleep 60"

snapshots() { find "$work/snapshots" -maxdepth 1 -name '[0-9]*-*.png' | wc -l; }
# Waits until the program has taken the key and waits for the next one:
# then it has saved one more picture.
wait_for_snapshot() {
  local want=$1 until=$((SECONDS + 10))
  while [ "$(snapshots)" -lt "$want" ]; do
    [ $SECONDS -lt $until ] || fail "no picture $want: the program did not wait for a key again"
    [ ! -e "$work/status" ] || fail "the planner ended with status $(cat "$work/status")"
    sleep 0.01
  done
}
# Types keys one at a time, each once the program waits for it: "Enter",
# "Escape", "Down", "S-Down" (Shift), "BSpace" are keys, anything else is
# typed as its characters.
type_keys() {
  local key ch i
  for key in "$@"; do
    case $key in
      Enter | Escape | Down | Up | Left | Right | S-Down | S-Up | BSpace)
        local next=$(($(snapshots) + 1))
        tmux -L "$socket" send-keys "$key"
        wait_for_snapshot "$next"
        ;;
      *)
        for ((i = 0; i < ${#key}; i++)); do
          ch=${key:i:1}
          local next=$(($(snapshots) + 1))
          tmux -L "$socket" send-keys -l "$ch"
          wait_for_snapshot "$next"
        done
        ;;
    esac
  done
}
# The screen shows the text (its letters compared without the blanks, as
# a 40-column screen shows each character followed by one).
see() {
  local want until=$((SECONDS + 10))
  want=$(tr -d ' ' <<<"$1")
  until tmux -L "$socket" capture-pane -p | tr -d ' ' | grep -qF -- "$want"; do
    [ $SECONDS -lt $until ] || fail "the screen never showed: $1"
    sleep 0.02
  done
}
# Keeps the picture of the screen the program waits on as OUT/NAME.png.
keep() {
  local last
  last=$(find "$work/snapshots" -maxdepth 1 -name '[0-9]*-*.png' | sort | tail -1)
  cp "$last" "$out/$1.png"
}

wait_for_snapshot 1
see "Press ENTER to continue"
keep 01-title
type_keys Enter
see "Useful Features"
type_keys Enter
see "MAIN MENU"
keep 02-main-menu

# Describe the garden: its name, 40 by 25 feet, its orientation and rows
# from the pictures, region 3 from the map, a family of four.
type_keys 1
see "Enter desired garden name:"
type_keys HOME Enter 40 Enter 25 Enter
see "orientation (Screem top is North)"
keep 03-orientation
type_keys 1 Enter
see "way you want your rows to run"
type_keys 1
see "Please enter your Region of the US:"
keep 04-region-map
type_keys 3 Enter 4 Enter
see "7 - All Done"
keep 05-garden
type_keys 7 Enter
see "MAIN MENU"

# Choose vegetables: people to feed for beans, beets, broccoli and carrots,
# then lettuce, peppers and tomatoes further down the chart.
type_keys 2
see "Currently working on garden HOME"
type_keys Enter 1
see "Approximate % of Garden Left: 100 %"
type_keys Down 4 Down 2 Down 2 Down Down Down 4 Down
see "Approximate % of Garden Left: 82 %"
keep 06-vegetables
type_keys Down Down Down Down Down Down Down Down Down Down 2
type_keys Down Down Down Down Down Down Down Down 2
type_keys Down Down Down Down Down Down Down Down Down Down Down 4 Down
see "TOMATOES   10        4"
type_keys / Escape Enter
see "MAIN MENU"

# Let it lay out the garden, and look at the plan with the names shown.
type_keys 3
see "Currently working on garden HOME"
type_keys Enter 1
see "Currently working on garden HOME"
type_keys Enter
see "HOW Menu"
keep 07-how-menu
type_keys 2
see "Do an option (Press  O  to see options)"
keep 08-plan
type_keys N S
see "BEANS"
keep 09-plan-with-names

# Edit it: the beans' bed moved down (two big moves of its upper left
# corner, its lower right one following), the garden drawn again, and F
# to save the layout; the chosen quantities follow the beds.
type_keys M BEANS Enter
see "Move ULC with Cursor Keys"
type_keys S-Down S-Down /
see "Move LRC with Cursor Keys"
type_keys /
see "Press a Y to revise, ENTER if OK"
type_keys Enter X Enter R
see "(ft/screen)"
keep 10-plan-edited
type_keys F
see "MAIN MENU"

# Print it: the planting data and the layout for an 80-column printer, to
# LPT1.TXT in the garden's folder.
type_keys 3
see "Currently working on garden HOME"
type_keys Enter 3
see "to show data on printer"
keep 11-print
type_keys P Y Enter Y 80 Enter Enter Enter
see "to show data on printer"
type_keys R
see "Currently working on garden HOME"
type_keys Enter 4
see "MAIN MENU"

# Get the dates: a spring planting, the day each vegetable goes in; the
# harvest dates follow. Then the dates printed too.
type_keys 4
see "CURRENTLY WORKING ON GARDEN HOME"
type_keys Enter S 1
see "Region  3   Season S"
type_keys 0510 Down 0410 Down 0415 Down 0410 Down 0420 Down 0515 Down 0515 Down
see "TOMATOES      0508      0522       80       0515      0805"
keep 12-dates
type_keys / 2 x Enter
see "Press the number of your choice"
type_keys Escape Enter
see "MAIN MENU"
# "6 - Quit": the planner ends.
tmux -L "$socket" send-keys 6
until [ -e "$work/status" ]; do sleep 0.02; done
[ "$(cat "$work/status")" = 0 ] || fail "the planner ended with status $(cat "$work/status")"
cp "$work/disk/LPT1.TXT" "$out/LPT1.TXT"

# The plan sheet, on a fixed day so that it is made again alike.
SOURCE_DATE_EPOCH=1776000000 PLOT_DISK=$work/disk "$build/plotplanner" --sheet HOME \
  --output "$out/13-plan-sheet.png" >/dev/null
