#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the files an installed Veltra needs, each
# checked for what it must be. The installed program prints its version and draws a picture;
# the desktop entry passes desktop-file-validate; the MIME file builds a MIME database (with
# the shared one) that names the types of every model file the program opens, each one listed
# by the desktop entry; the manual page renders without a warning.
set -uo pipefail
build=${1:?usage: install_test.sh <build folder> <version>}
version=${2:?usage: install_test.sh <build folder> <version>}
for tool in desktop-file-validate xmllint update-mime-database man; do
  command -v "$tool" >/dev/null || { echo "install test needs $tool (scripts/install-deps.sh)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

expected="bin/veltra
share/applications/veltra.desktop
share/icons/hicolor/256x256/apps/veltra.png
share/icons/hicolor/48x48/apps/veltra.png
share/icons/hicolor/scalable/apps/veltra.svg
share/man/man1/veltra.1
share/mime/packages/veltra.xml"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$installed"))"

# The program.
program=$prefix/bin/veltra
[ -x "$program" ] || fail "bin/veltra is not executable"
cd "$work"
[ "$(env -u DISPLAY "$program" --version)" = "veltra $version" ] || fail "--version says: $("$program" --version)"
printf 'solid t\r\n facet normal 0 0 1\r\n  outer loop\r\n   vertex 0 0 0\r\n   vertex 10 0 0\r\n   vertex 0 10 0\r\n  endloop\r\n endfacet\r\nendsolid t\r\n' > tri.stla
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME= "$program" --render out.png --size 64x48 tri.stla ||
  fail "the installed --render failed"
[ "$(head -c 8 out.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "--render wrote no PNG"

# The icons: PNG files of their folder's size, and a well-formed SVG.
png_side() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for side in 48 256; do
  icon=$prefix/share/icons/hicolor/${side}x${side}/apps/veltra.png
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the ${side} icon is no PNG"
  [ "$(png_side "$icon")" = "${side}x${side}" ] || fail "the ${side} icon is $(png_side "$icon")"
done
svg=$prefix/share/icons/hicolor/scalable/apps/veltra.svg
xmllint --noout "$svg" || fail "the SVG icon is not well-formed"
[ "$(xmllint --xpath 'name(/*)' "$svg")" = svg ] || fail "the SVG icon has no svg root"

# The desktop entry: valid (hints allowed, no error or warning), and running the program.
entry=$prefix/share/applications/veltra.desktop
desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || { cat "$work/validate.txt"; fail "desktop-file-validate refused the entry"; }
grep -E 'error:|warning:' "$work/validate.txt" && fail "desktop-file-validate complains"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Exec)" = "veltra %f" ] || fail "Exec is $(key Exec)"
[ "$(key GenericName)" = "3D Graphics Laboratory" ] || fail "GenericName is $(key GenericName)"
[ "$(key Icon)" = veltra ] || fail "Icon is $(key Icon)"
[ "$(key Categories)" = "Graphics;3DGraphics;Education;Viewer;" ] || fail "Categories are $(key Categories)"

# The MIME file: a database of the shared types and ours builds without a word.
mime=$work/data/mime
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/veltra.xml" "$mime/packages/"
shared=/usr/share/mime/packages/freedesktop.org.xml
[ -f "$shared" ] || fail "no shared MIME database at $shared (shared-mime-info)"
cp "$shared" "$mime/packages/"
xmllint --noout "$mime/packages/veltra.xml" || fail "veltra.xml is not well-formed"
XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data update-mime-database "$mime" >"$work/mime.txt" 2>&1 ||
  { cat "$work/mime.txt"; fail "update-mime-database failed"; }
[ ! -s "$work/mime.txt" ] || { cat "$work/mime.txt"; fail "update-mime-database complains"; }
grep -q '^\[[0-9]*:model/x-tov\]' "$mime/magic" || fail "no magic for TOV files"
# Every model file type --help names, "(.tov, .stl, ...)", has a MIME type the entry lists.
types=$("$program" --help | tr '\n' ' ' | sed -n 's/.*FILE is a model file (\([^)]*\)).*/\1/p' | tr -d ' ' | tr ',' ' ')
[ -n "$types" ] || fail "--help names no model file types"
for ext in $types; do
  type=$(awk -F: -v glob="*$ext" '$3 == glob { print $2; exit }' "$mime/globs2")
  [ -n "$type" ] || fail "no MIME type for $ext"
  case ";$(key MimeType)" in *";$type;"*) ;; *) fail "the entry's MimeType lacks $type ($ext)" ;; esac
done

# The manual page: renders without a warning, with every section and the version.
page=$prefix/share/man/man1/veltra.1
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" || fail "man -l failed"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man -l warns"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" "$work/man.txt" || fail "the manual page has no $section"
done
grep -q "veltra $version" "$work/man.txt" || fail "the manual page does not name version $version"
echo "install: $(echo "$installed" | wc -l) files checked"
