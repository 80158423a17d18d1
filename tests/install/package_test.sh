#!/usr/bin/env bash
# The Debian package CPack makes of the build: named veltra_X.Y.Z_<arch>.deb, holding under /usr
# exactly what the install rules install, with the libraries dpkg-shlibdeps found in the
# program among its dependencies and the toolkit's X platform plugin beside them.
set -uo pipefail
build=${1:?usage: package_test.sh <build folder> <version>}
version=${2:?usage: package_test.sh <build folder> <version>}
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "package test needs $tool (scripts/install-deps.sh)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
(cd "$work" && cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
package=$work/veltra_${version}_${arch}.deb
[ -f "$package" ] || fail "no $(basename "$package"): $(ls "$work")"

files=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
[ "$files" = "./usr/bin/veltra
./usr/share/applications/veltra.desktop
./usr/share/icons/hicolor/256x256/apps/veltra.png
./usr/share/icons/hicolor/48x48/apps/veltra.png
./usr/share/icons/hicolor/scalable/apps/veltra.svg
./usr/share/man/man1/veltra.1
./usr/share/mime/packages/veltra.xml" ] || fail "the package holds: $files"

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = veltra ] && [ "$(field Version)" = "$version" ] && [ "$(field Architecture)" = "$arch" ] ||
  fail "the package is $(field Package) $(field Version) $(field Architecture)"
depends=$(field Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  case ", $depends," in *", $needed "*|*", $needed,"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
echo "package: $(basename "$package"), Depends: $depends"
