#!/bin/sh
# Installs what is missing, builds, and opens the game in a window on this machine's display, on the
# built-in defaults (host/settings.json, the build's content, the player's own save under
# ~/.local/share/quorlind). The mouse is the finger; host/README.md lists the keys. Arguments go to the host
# (`./play.sh --level towerLevel_001_0001`).
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)" --target quorlind content
exec ./build/default/host/quorlind --window "$@"
