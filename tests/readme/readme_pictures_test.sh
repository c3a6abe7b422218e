#!/usr/bin/env bash
# The README's pictures are the program's own: scripts/readme-pictures.sh
# makes them again from the build, and they are byte for byte the ones in
# docs/first-garden/; every one of them is shown in the README, and the
# lines it quotes of the printout stand in the printout.
#   readme_pictures_test.sh SOURCE BUILD
set -u
source=$1
build=$2
kept=$source/docs/first-garden
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$source/scripts/readme-pictures.sh" "$build" "$made" || fail "the script did not finish"
[ "$(ls "$kept")" = "$(ls "$made")" ] || fail "the script makes $(ls "$made" | tr '\n' ' '), the README keeps $(ls "$kept" | tr '\n' ' ')"
for file in "$kept"/*; do
  name=$(basename "$file")
  cmp -s "$file" "$made/$name" ||
    fail "$name is not what the program makes now: run scripts/readme-pictures.sh and look at the README again"
  case $name in
    *.png) grep -qF "(docs/first-garden/$name)" "$source/README.md" || fail "the README does not show $name" ;;
  esac
done
# The quoted printout: the lines of the block after the marker.
quoted=$(awk '/<!-- lines of docs\/first-garden\/LPT1.TXT -->/ { marker = 1; next }
  marker && /```text/ { inside = 1; next }
  inside && /```/ { exit }
  inside { sub(/^   /, ""); print }' "$source/README.md")
[ -n "$quoted" ] || fail "the README quotes no line of LPT1.TXT"
printout=$(tr -d '\r' <"$kept/LPT1.TXT" | sed 's/ *$//')
while IFS= read -r line; do
  grep -qxF -- "$line" <<<"$printout" || fail "the README quotes a line the printout does not hold: $line"
done <<<"$quoted"
exit 0
