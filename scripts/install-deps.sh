#!/usr/bin/env bash
# Installs what Veltra needs on Debian 12, only when missing.
#   install-deps.sh program   what building and running the program needs
#   install-deps.sh           that, and what the tests, benchmarks and checks need too
set -euo pipefail
mode=${1:-all}
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
          libassimp-dev)
if [ "$mode" != program ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev
             xvfb xauth x11-utils xdotool imagemagick
             clang libclang-rt-dev llvm locales time)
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
[ "$mode" = program ] && exit 0

# The tests also run under a German locale, whose decimal comma would show any number text
# that depends on the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
