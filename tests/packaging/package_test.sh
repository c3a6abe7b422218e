#!/usr/bin/env bash
# The release build, its install and its Debian package, looked at as a user
# and Debian's tools look at them. One check a call:
#   package_test.sh CHECK SOURCE RELEASE WORK
# SOURCE is the source tree, RELEASE the release build folder (configured
# and built by the check "build"), WORK a folder for the package unpacked
# (WORK/unpacked) and an install to a prefix (WORK/prefix).
set -u
check=$1
source=$2
release=$3
work=$4
unpacked=$work/unpacked
prefix=$work/prefix

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# The package the release build made; exactly one.
package_file() {
  local found=("$release"/plotplanner_*_amd64.deb)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "no single package in $release: ${found[*]}"
  echo "${found[0]}"
}
version() { sed -n 's/^project(PlotPlanner VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt"; }

case $check in
  build)
    # The release build as make install and make package make it, then the
    # package, unpacked as dpkg would, and an install to a prefix of its own.
    cmake -S "$source" -B "$release" -DCMAKE_BUILD_TYPE=Release -DPLOT_BUILD_TESTS=OFF -DPLOT_BUILD_BENCH=OFF \
      -DCMAKE_RULE_MESSAGES=OFF >/dev/null || fail "the release build cannot be configured"
    cmake --build "$release" -j"$(nproc)" -- --no-print-directory >"$work.build.log" 2>&1 ||
      { cat "$work.build.log"; fail "the release build failed"; }
    rm -f "$release"/plotplanner_*.deb
    (cd "$release" && cpack -G DEB >/dev/null) || fail "cpack failed"
    deb=$(package_file)
    [ "$(basename "$deb")" = "plotplanner_$(version)_amd64.deb" ] || fail "the package is named $(basename "$deb")"
    rm -rf "$unpacked" "$prefix"
    dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb cannot unpack $deb"
    cmake --install "$release" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
    ;;

  runs)
    # The unpacked planner, where the package puts it.
    planner=$unpacked/usr/bin/plotplanner
    out=$("$planner" --version) || fail "--version ended with status $?"
    [ "$out" = "plotplanner $(version)" ] || fail "--version said: $out"
    out=$("$planner" --help) || fail "--help ended with status $?"
    for word in "Usage: plotplanner" --window --sheet --output --paper PLOT_DISK F12; do
      grep -qF -- "$word" <<<"$out" || fail "--help does not name $word"
    done
    # The plan sheet, through the plan sheet's program beside the modules.
    disk=$(mktemp -d)
    trap 'rm -rf "$disk"' EXIT
    cp "$source"/docs/plan-sheet-garden/* "$source"/data/VGDIMTAB.GT "$source"/data/VEGWHEN3.GT "$disk"/
    PLOT_DISK=$disk PLOT_MODULES= "$planner" --sheet HOME --output "$disk/home.pdf" >/dev/null ||
      fail "the unpacked planner could not make a plan sheet"
    [ "$(head -c 5 "$disk/home.pdf")" = "%PDF-" ] || fail "the plan sheet is no PDF"
    ;;

  files)
    # The launcher starts plotplanner from the PATH, with its icon by name.
    desktop=$unpacked/usr/share/applications/plotplanner.desktop
    [ -f "$desktop" ] || fail "no launcher at usr/share/applications"
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ "$exec_line" = "plotplanner --window" ] || fail "the launcher runs: $exec_line"
    [ -x "$unpacked/usr/bin/${exec_line%% *}" ] || fail "the launcher's program is not in usr/bin"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 48 128 256; do
      png=$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
      [ -f "$png" ] || fail "no $size-pixel icon $icon.png"
      # Width and height from the PNG's header.
      read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
      [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "the $size-pixel icon is ${width}x$height"
    done
    # Every installed path the manual page names is there.
    page=$unpacked/usr/share/man/man1/plotplanner.1.gz
    [ -f "$page" ] || fail "no manual page at usr/share/man/man1"
    paths=$(zcat "$page" | grep -o '/usr/[^ ]*' | sort -u)
    [ -n "$paths" ] || fail "the manual page names no installed folder"
    for path in $paths; do
      [ -e "$unpacked$path" ] || fail "the manual page names $path, which the package does not hold"
    done
    # The programs the planner looks for beside it.
    modules=$(ls "$unpacked"/usr/lib/plotplanner/modules/*.GT | wc -l)
    [ "$modules" -eq 15 ] || fail "$modules module programs in usr/lib/plotplanner/modules"
    for program in plotwindow plotsheet; do
      [ -x "$unpacked/usr/lib/plotplanner/$program" ] || fail "no $program in usr/lib/plotplanner"
    done
    for file in HELP.GT LOGO.BAS MAP.BAS VGDIMTAB.GT VGLAYTAB.GT VEGWHEN1.GT VEGWHEN7.GT; do
      [ -f "$unpacked/usr/share/plotplanner/$file" ] || fail "no delivered $file in usr/share/plotplanner"
    done
    [ -f "$unpacked/usr/share/doc/plotplanner/copyright" ] || fail "no copyright file"
    # The dynamically linked programs' libraries are the package's dependencies.
    depends=$(dpkg-deb -f "$(package_file)" Depends)
    for library in libsdl2 libcairo2; do
      grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
    done
    ;;

  manual)
    # man-db renders the page with groff's warnings on, and says nothing.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/plotplanner.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l warns: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$unpacked/usr/share/man/man1/plotplanner.1.gz" 2>/dev/null | col -b)
    for section in NAME SYNOPSIS OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
      grep -q "^$section" <<<"$text" || fail "the manual page has no section $section"
    done
    ;;

  launcher)
    out=$(desktop-file-validate "$unpacked/usr/share/applications/plotplanner.desktop" 2>&1) ||
      fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    ;;

  lintian)
    # Nothing at all, information and pedantic tags included (the
    # overrides the package ships say why they are there).
    said=$(mktemp)
    lintian --fail-on error,warning --display-info --pedantic "$(package_file)" >"$said" 2>&1
    status=$?
    out=$(grep -v 'running with root privileges' "$said")
    rm -f "$said"
    [ "$status" -eq 0 ] && [ -z "$out" ] || fail "lintian (status $status) says:
$out"
    ;;

  size)
    # The whole install well under 40 MB, and its programs stripped.
    limit=$((40 * 1000 * 1000))
    for tree in "$unpacked" "$prefix"; do
      bytes=$(du -sb "$tree" | cut -f1)
      [ "$bytes" -lt "$limit" ] || fail "the install in $tree is $bytes bytes"
    done
    for program in "$prefix"/bin/plotplanner "$prefix"/lib/plotplanner/plot* "$prefix"/lib/plotplanner/modules/*.GT; do
      readelf -S "$program" | grep -q '\.symtab' && fail "$program is not stripped"
    done
    # make install's own prefix is the one its manual page names.
    zcat "$prefix/share/man/man1/plotplanner.1.gz" | grep -qF "$prefix/lib/plotplanner/modules/" ||
      fail "the manual page installed to $prefix does not name its modules folder"
    out=$("$prefix/bin/plotplanner" --version) || fail "the installed planner ended with status $?"
    ;;

  *)
    fail "no check $check"
    ;;
esac
exit 0
