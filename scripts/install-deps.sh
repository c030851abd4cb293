#!/bin/sh
# Installs the Debian packages the build and the tests use, when any is missing. Runs apt-get as root (or
# through sudo when not root).
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config
  libjsoncpp-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libcurl4-openssl-dev libcairo2-dev libpng-dev libjpeg-dev libpugixml-dev libfreetype-dev
  libsqlite3-dev python3 clang python3-cairo python3-pil fonts-dejavu-core fonts-wqy-microhei
  libsdl2-dev xvfb xdotool imagemagick"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq $missing
