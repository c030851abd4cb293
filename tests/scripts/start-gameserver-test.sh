#!/bin/sh
# scripts/start-gameserver.sh, as ./run.sh uses it: with the usual ports 8080 and 8081 held by another
# program the stand-in still starts, on free ports, and the settings copy names them; a stand-in that cannot
# start stops the script with a message instead of leaving the game without a server.
set -u
script="$1"
server="$2"
scratch="$(mktemp -d)"
holder=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Another program on 8080 and 8081 (when something else already holds them, they are busy all the same).
python3 -c '
import socket, sys, time
held = []
for port in (8080, 8081):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port)); s.listen(1); held.append(s)
    except OSError:
        pass
print("held", flush=True)
time.sleep(120)
' >"$scratch/holder.log" 2>&1 &
holder=$!
until grep -q held "$scratch/holder.log" 2>/dev/null; do sleep 0.05; done

printf '{"cipherKey": [1, 2], "serverBaseUrl": "http://127.0.0.1:8080", "pushEndpoint": "x"}\n' \
    >"$scratch/settings.json"
pid="$(sh "$script" "$server" "$scratch/out" "$scratch/settings.json" "$scratch/out/settings.json")"
[ -n "$pid" ] || fail "no process id from a stand-in on free ports"
base="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["serverBaseUrl"])' "$scratch/out/settings.json")"
push="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pushEndpoint"])' "$scratch/out/settings.json")"
key="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["cipherKey"])' "$scratch/out/settings.json")"
case "$base" in http://127.0.0.1:8080 | http://127.0.0.1:8080/*) fail "the settings still name the held port: $base" ;; esac
case "$base" in http://127.0.0.1:*) ;; *) fail "no server address in the settings copy: $base" ;; esac
case "$push" in http://127.0.0.1:*/fcm/send) ;; *) fail "no push address in the settings copy: $push" ;; esac
[ "$key" = "[1, 2]" ] || fail "the rest of the settings not copied: $key"
# The stand-in answers there.
answer="$(python3 -c '
import sys, urllib.request
print(urllib.request.urlopen(sys.argv[1] + "/kungfu/app/pkData.do", data=b"uid=a", timeout=10).read().decode())
' "$base" 2>&1)"
case "$answer" in *'"code"'*) ;; *) fail "the stand-in at $base did not answer: $answer" ;; esac
kill "$pid" && pid=""

# A stand-in that cannot open its store ends at once: the script says so and fails.
mkdir -p "$scratch/bad/gameserver.sqlite"
if out="$(sh "$script" "$server" "$scratch/bad" "$scratch/settings.json" "$scratch/bad/settings.json" 2>&1)"; then
    fail "a stand-in that could not start was taken for a running one: $out"
fi
printf '%s\n' "$out" | grep -q "did not start" || fail "no message for a stand-in that could not start: $out"
[ -e "$scratch/bad/settings.json" ] && fail "settings written for a stand-in that is not there"

[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
