#!/usr/bin/env bash
# The real program's command line without any display: --help, a refused option, --render and
# --info, and the window's one-line refusal when there is no display.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp "$program" "$work/veltra"   # its settings file is the one beside it: none here
cd "$work"
printf 'solid t\r\n facet normal 0 0 1\r\n  outer loop\r\n   vertex 0 0 0\r\n   vertex 10 0 0\r\n   vertex 0 10 0\r\n  endloop\r\n endfacet\r\nendsolid t\r\n' > tri.stla

env -u DISPLAY ./veltra --help > help.txt 2> help.err; status=$?
[ $status -eq 0 ] || fail "--help exits $status"
grep -q '^Usage: veltra' help.txt || fail "--help prints no usage"

env -u DISPLAY ./veltra --no-such-option > bad.txt 2> bad.err; status=$?
[ $status -eq 2 ] || fail "an unknown option exits $status"
grep -q 'Usage: veltra' bad.err || fail "an unknown option prints no usage on standard error"
[ ! -s bad.txt ] || fail "an unknown option prints to standard output"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./veltra --render out.png --size 64x48 tri.stla; status=$?
[ $status -eq 0 ] || fail "--render exits $status"
[ "$(head -c 8 out.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "out.png is no PNG"

env -u DISPLAY ./veltra --info tri.stla > info.txt; status=$?
[ $status -eq 0 ] || fail "--info exits $status"
grep -qx 'Triangles:  1' info.txt || fail "--info does not count the triangle"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./veltra > win.txt 2> win.err; status=$?
[ $status -eq 1 ] || fail "the window without a display exits $status"
[ "$(cat win.err)" = "no display: set DISPLAY, or use --render" ] || fail "no display says: $(cat win.err)"

# A Wayland name with no compositor behind it, and an X display nobody serves, are no display
# either (the toolkit would end the program with an abort).
for case in "WAYLAND_DISPLAY=wayland-nowhere XDG_RUNTIME_DIR=$work" "DISPLAY=:64999"; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $case ./veltra > win.txt 2> win.err; status=$?
  [ $status -eq 1 ] || fail "the window with $case exits $status"
  [ "$(cat win.err)" = "no display: set DISPLAY, or use --render" ] || fail "$case says: $(cat win.err)"
done

[ "$(ls | sort | tr '\n' ' ')" = "bad.err bad.txt help.err help.txt info.txt out.png tri.stla veltra win.err win.txt " ] ||
  fail "files written: $(ls)"
echo "command line: passed"
