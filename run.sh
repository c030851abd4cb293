#!/bin/sh
# Installs what is missing, builds, and plays the main road headless: the boot's loading frames, the start
# button pressed by a script, the hub, the tower map, the pre-battle selection and the battle. The game-server
# stand-in runs beside it on the settings' address so the start button's upload reaches a server.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)" --target quorlind quorlind-gameserver quorlind-encipher content
out=build/default/host-out
mkdir -p "$out"
# The player of the main road owns two kungfu fragments (so the map opens the pre-battle selection) and is
# short of HP: a fresh writable directory of its own each run, holding that save enciphered with the file key.
writable="$(pwd)/$out/writable"
rm -rf "$writable"
mkdir -p "$writable"
./build/default/tools/content/quorlind-encipher --settings host/settings.json --json host/main-job-save.json \
  "$writable/playerInfo.json"
./build/default/tools/gameserver/quorlind-gameserver --port 8080 --push-port 8081 --db "$out/gameserver.sqlite" \
  >"$out/gameserver.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT INT TERM
sleep 0.5
./build/default/host/quorlind --settings host/settings.json --writable "$writable" --frames 750 \
  --screenshot-every 150 --input host/boot-input.txt --out "$out" "$@"
