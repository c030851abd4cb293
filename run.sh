#!/bin/sh
# Installs what is missing, builds, and runs the game headless on its embedded defaults.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)" --target quorlind
exec ./build/default/host/quorlind --frames 600 --screenshot-every 300 --out build/default/host-out "$@"
