#!/bin/sh
# Installs the Debian packages Mavrok needs to build, test and run, and only
# those that are missing. One `apt-get update` first: a fresh machine has no
# package lists yet.
set -eu

PACKAGES="g++ cmake make pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libvorbis-dev
  librsvg2-bin fonts-bebas-neue vorbis-tools python3-matplotlib
  clang libclang-rt-14-dev llvm clang-format-14"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
