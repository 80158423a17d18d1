#!/usr/bin/env bash
# Builds the Debian package veltra_X.Y.Z_<arch>.deb into build-package/ (or $VELTRA_PACKAGE_DIR):
# the program alone, configured for /usr, installed by the project's install rules and packed by
# CPack with the run-time dependencies dpkg-shlibdeps finds. Prints the package's path last.
#   sudo apt-get install ./build-package/veltra_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_PACKAGE_DIR:-$root/build-package}
"$root/scripts/install-deps.sh" package
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELTRA_BUILD_TESTS=OFF -DVELTRA_BUILD_BENCH=OFF ${VELTRA_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target veltra
rm -f "$build"/veltra_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/veltra_*.deb)
dpkg-deb --field "$package" Package Version Architecture Depends Recommends
echo "$package"
