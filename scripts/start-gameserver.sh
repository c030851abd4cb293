#!/bin/sh
# Starts the game-server stand-in (with its push stand-in) in the background on free loopback ports, waits
# until both listen, and writes a copy of a host settings file pointing the game at them. Prints the
# stand-in's process id; the caller stops it. When the stand-in cannot start (it cannot open its store or
# listen), it says why and exits 1, so nothing runs on without a server.
#
# Usage: scripts/start-gameserver.sh SERVER OUTDIR SETTINGS_IN SETTINGS_OUT
#   SERVER        the quorlind-gameserver executable
#   OUTDIR        its store (gameserver.sqlite) and log (gameserver.log) go here
#   SETTINGS_IN   the host settings to copy; SETTINGS_OUT gets the copy with serverBaseUrl and pushEndpoint
#                 set to the stand-in's addresses
set -eu
[ "$#" -eq 4 ] || { echo "usage: $0 SERVER OUTDIR SETTINGS_IN SETTINGS_OUT" >&2; exit 2; }
server="$1"
out="$2"
settings_in="$3"
settings_out="$4"
log="$out/gameserver.log"
mkdir -p "$out"
# Port 0: the system picks free ones, so another program on the usual ports (8080, 8081) does not matter.
"$server" --port 0 --push-port 0 --db "$out/gameserver.sqlite" >"$log" 2>&1 </dev/null &
pid=$!
# It prints both addresses once it listens; it ends at once when it cannot.
tries=0
until grep -q '^push service: ' "$log" 2>/dev/null; do
  if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 100 ]; then
    kill "$pid" 2>/dev/null || true
    echo "the game-server stand-in did not start (its log, $log):" >&2
    sed 's/^/  /' "$log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
base="$(sed -n 's/^game server: \(http:[^ ]*\).*/\1/p' "$log")"
push="$(sed -n 's/^push service: \(http:[^ ]*\).*/\1/p' "$log")"
python3 - "$settings_in" "$settings_out" "$base" "$push" <<'EOF'
import json, sys
settings = json.load(open(sys.argv[1], encoding="utf-8"))
settings["serverBaseUrl"] = sys.argv[3]
settings["pushEndpoint"] = sys.argv[4]
json.dump(settings, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False, indent=4)
EOF
echo "$pid"
