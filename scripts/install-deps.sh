#!/usr/bin/env bash
# Installs what Veltra needs on Debian 12, only when missing.
#   install-deps.sh program   what building and running the program needs
#   install-deps.sh package   that, and what making its Debian package needs (scripts/package.sh)
#   install-deps.sh           all of that, and what the tests, benchmarks and checks need too
set -euo pipefail
mode=${1:-all}
case "$mode" in
  program|package|all) ;;
  *) echo "usage: install-deps.sh [program|package]" >&2; exit 2 ;;
esac
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libpng-dev fonts-dejavu-core
          libassimp-dev rapidjson-dev libcgal-dev libboost-dev libtinyobjloader-dev)
if [ "$mode" != program ]; then
  # CPack's DEB generator finds the run-time libraries with dpkg-shlibdeps, and ELF files by file.
  packages+=(dpkg-dev file)
fi
if [ "$mode" != program ] && [ "$mode" != package ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
             xvfb xauth x11-utils xdotool imagemagick
             clang libclang-rt-dev llvm locales time
             desktop-file-utils libxml2-utils shared-mime-info man-db util-linux)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
[ "$mode" = all ] || exit 0

# The tests also run under a German locale, whose decimal comma would show any number text
# that depends on the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
