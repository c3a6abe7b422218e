#!/usr/bin/env bash
# Checks the build needs of this machine and installs what is missing from
# Debian's packages when running as root; otherwise names the packages.
set -u

missing=()
need() {  # need PACKAGE TEST...
  local package=$1
  shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}
have_file() {  # have_file "PATTERN [PATTERN...]": one of them matches a file
  local pattern
  for pattern in $1; do
    compgen -G "$pattern" >/dev/null && return 0
  done
  return 1
}

need cmake command -v cmake
need g++ command -v g++
need make command -v make
need libgtest-dev have_file '/usr/lib/*/cmake/GTest/GTestConfig.cmake /usr/lib/cmake/GTest/GTestConfig.cmake'
need libbenchmark-dev have_file '/usr/lib/*/cmake/benchmark/benchmarkConfig.cmake /usr/lib/cmake/benchmark/benchmarkConfig.cmake'
# The module programs are linked statically for a fast hand-over.
need libc6-dev have_file '/usr/lib/*/libc.a'
# The C++ library's static archive of whichever g++ is installed.
gxx_major=$(g++ -dumpversion 2>/dev/null | cut -d. -f1)
need "libstdc++-${gxx_major:-12}-dev" have_file "/usr/lib/gcc/*/${gxx_major:-12}/libstdc++.a"
# The PNG pictures and the compressed pixel-protocol data; static archives too.
need zlib1g-dev have_file '/usr/lib/*/libz.a'
need libpng-dev have_file '/usr/lib/*/libpng16.a'
# The window (PLOT_PRESENTER=window): SDL2, linked only into the window's host program.
need libsdl2-dev have_file '/usr/lib/*/cmake/SDL2/sdl2-config.cmake /usr/lib/cmake/SDL2/sdl2-config.cmake'
# The window's tests: an X server of their own, and typing into it.
need xvfb command -v Xvfb
need libxtst-dev have_file '/usr/include/X11/extensions/XTest.h'
# A real terminal with sixel graphics for the test of the pictures it shows.
need xterm command -v xterm
# The plan sheet: cairo (linked only into plotsheet) with its text in DejaVu
# Sans found through fontconfig; its tests read the pages back with
# poppler's tools and parse the SVG with xmllint.
need pkg-config command -v pkg-config
need libcairo2-dev have_file '/usr/lib/*/pkgconfig/cairo.pc /usr/lib/pkgconfig/cairo.pc'
need fontconfig command -v fc-match
need fonts-dejavu-core have_file '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
need poppler-utils command -v pdftoppm
need libxml2-utils command -v xmllint
# The Debian package (make package) and its tests: CPack's dependency list
# from dpkg-shlibdeps, the manual page rendered by man-db, the launcher
# checked by desktop-file-utils, the package by lintian.
need dpkg-dev command -v dpkg-shlibdeps
need man-db command -v man
need desktop-file-utils command -v desktop-file-validate
need lintian command -v lintian
# The README's pictures: the planner walked in a terminal of tmux's.
need tmux command -v tmux

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing the missing packages: ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" && exit 0
  echo "Could not install: ${missing[*]}" >&2
  exit 1
fi
echo "These Debian packages are needed to build: ${missing[*]}" >&2
echo "Install them with: sudo apt-get install ${missing[*]}" >&2
exit 1
