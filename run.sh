#!/bin/sh
# Installs what is missing, builds, and plays a short game headless: the boot's loading frames, the start
# button pressed by a script, the hub, the tower map, the pre-battle selection, a tower floor fought by scripted
# touches and won, its chest, the climb, the tower's last stage won, the next scene unlocked and the way back to
# the hub. The game-server stand-in runs beside it on free loopback ports, which the run's copy of the settings
# names, so the start button's upload reaches a server. It is the road the end-to-end test tests/e2e/BattleRoadTest.cpp plays, with its data.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build build/default -j"$(nproc)" --target quorlind quorlind-gameserver quorlind-encipher content
out=build/default/host-out
road=tests/e2e/data/battle
encipher=./build/default/tools/content/quorlind-encipher
mkdir -p "$out"
# A short tower: the build's resources, with the warehouse tower's floors cut to the two of short-tower.json
# (a chest on each, the second the last stage), the battle-level table enciphered with the file key.
rm -rf "$out/res"
cp -r build/default/res "$out/res"
python3 - "$road/short-tower.json" "$out/battleLevelConfig.json" <<'EOF'
import json, sys
table = json.load(open("res/config/battleLevelConfig.json", encoding="utf-8"))
table = {k: v for k, v in table.items() if not k.startswith("towerLevel_001_")}
table.update(json.load(open(sys.argv[1], encoding="utf-8")))
json.dump(table, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
EOF
"$encipher" --settings host/settings.json --json "$out/battleLevelConfig.json" "$out/res/res/battleLevelConfig.json"
# The player of the road is a strong one who owns two kungfu fragments (so the map opens the pre-battle
# selection) and is short of HP: a fresh writable directory of its own each run, holding that save enciphered
# with the file key.
writable="$(pwd)/$out/writable"
rm -rf "$writable"
mkdir -p "$writable"
"$encipher" --settings host/settings.json --json "$road/save.json" "$writable/playerInfo.json"
# The stand-in on free loopback ports (another program may hold the usual 8080), the run's settings a copy of
# host/settings.json pointing at them; without a server the run stops here and says why.
server="$(./scripts/start-gameserver.sh ./build/default/tools/gameserver/quorlind-gameserver "$out" \
  host/settings.json "$out/settings.json")"
trap 'kill "$server" 2>/dev/null || true' EXIT INT TERM
echo "game server: $(sed -n 's/^game server: //p' "$out/gameserver.log")"
./build/default/host/quorlind --settings "$out/settings.json" --writable "$writable" --res "$out/res" \
  --frames 4800 --await-replies --seed 7 --screenshot-every 150 --input "$road/road.txt" --out "$out" "$@"
# The Chinese edition: the same road's first 600 frames (the hub, the map, the pre-battle selection) with the
# Java layer answering as the Chinese edition, from a fresh copy of the save; its screenshots go to chinese/.
python3 - "$out/settings.json" "$out/settings-chinese.json" <<'EOF'
import json, sys
settings = json.load(open(sys.argv[1], encoding="utf-8"))
settings["javaLayer"].update({"deviceLanguage": "zh", "edition": "Chinese"})
json.dump(settings, open(sys.argv[2], "w", encoding="utf-8"), indent=4)
EOF
rm -rf "$writable"
mkdir -p "$writable"
"$encipher" --settings host/settings.json --json "$road/save.json" "$writable/playerInfo.json"
./build/default/host/quorlind --settings "$out/settings-chinese.json" --writable "$writable" --res "$out/res" \
  --frames 600 --await-replies --seed 7 --screenshot-every 150 --input "$road/road.txt" --out "$out/chinese" "$@"
