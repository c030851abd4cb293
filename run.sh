#!/bin/sh
# Installs what is missing, builds, and runs the game headless on its embedded defaults: the boot's loading
# frames, the start button pressed by a script, the hub. The game-server stand-in runs beside it on the
# settings' address so the start button's upload reaches a server.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)" --target quorlind quorlind-gameserver content
out=build/default/host-out
mkdir -p "$out"
./build/default/tools/gameserver/quorlind-gameserver --port 8080 --push-port 8081 --db "$out/gameserver.sqlite" \
  >"$out/gameserver.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT INT TERM
sleep 0.5
./build/default/host/quorlind --frames 750 --screenshot-every 150 --input host/boot-input.txt --out "$out" "$@"
