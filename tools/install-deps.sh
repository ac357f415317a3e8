#!/usr/bin/env bash
# Installs the Debian packages Corvane builds and runs with. Safe to run again: apt-get skips what is there.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libimgui-dev libstb-dev libtinygltf-dev libepoxy-dev
  libgl1-mesa-dri fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3 xdotool
  strace  # a test kills the game at each of its disk syncs
  desktop-file-utils appstream dpkg-dev  # the desktop package test validates, cpack finds library packages
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
$sudo_cmd apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
