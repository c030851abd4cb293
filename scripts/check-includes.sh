#!/bin/sh
# The dependency rule between source folders, the same order the libraries link in (cmake/Game.cmake and
# platform/CMakeLists.txt): a folder includes itself and the folders below it, never one above.
#
#   platform:  process  <  jsontext  <  engine  <  skeleton        bridge stands beside the engine, on
#                                                                  process and jsontext
#   game:      platform  <  core  <  records  <  fighter  <  battle  <  hub  <  screens  <  app
#   programs:  host/, tools/ and bench/ may include any of the above; nothing includes them.
#
# Every upward include is refused but the platform edges below, each with its reason. An edge may name the
# one header it allows (folder>folder/Header.h) rather than the whole folder.
#
# Usage: scripts/check-includes.sh [root]   (root defaults to the repository). Prints one line per forbidden
# include and exits 1 when there is any.
set -eu
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# Lowest first. A folder may include those before it in its own list; a game folder may include the platform.
platform_order="process jsontext engine skeleton"
game_order="core records fighter battle hub screens app"
programs="host tools bench"

# Platform edges outside the chain above.
allowed_edges="
bridge>process    the bridge's process-wide resets and thread checks
bridge>jsontext   the bridge reads its settings through the one JSON reader
"

cd "$root"
dirs=""
for part in $platform_order bridge; do [ -d "platform/$part" ] && dirs="$dirs platform/$part"; done
for folder in $game_order $programs; do [ -d "$folder" ] && dirs="$dirs $folder"; done
[ -n "$dirs" ] || exit 0

# One pass: every quoted include of the form "folder/...", judged by the orders and edges above.
# shellcheck disable=SC2086
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/' $dirs \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' |
    awk -v platformOrder="$platform_order" -v gameOrder="$game_order" -v programs="$programs" \
        -v edges="$allowed_edges" '
    BEGIN {
        n = split(platformOrder, p, " ")
        for (i = 1; i <= n; i++) platformRank[p[i]] = i
        platformRank["bridge"] = 100 # beside the engine: only its own edges below
        n = split(gameOrder, g, " ")
        for (i = 1; i <= n; i++) gameRank[g[i]] = i
        n = split(programs, q, " ")
        for (i = 1; i <= n; i++) isProgram[q[i]] = 1
        n = split(edges, lines, "\n")
        for (i = 1; i <= n; i++) if (split(lines[i], w, " ") > 0) ok[w[1]] = 1
        bad = 0
    }
    function allowed(from, to, path, fromPlatform) {
        if (from == to || (from ">" to) in ok || (from ">" path) in ok) return 1
        if (fromPlatform) {
            if (from == "bridge" || to == "bridge") return 0
            return (to in platformRank) && platformRank[to] < platformRank[from]
        }
        if (from in isProgram) return !(to in isProgram) || to == from
        if (to in platformRank) return 1
        return (to in gameRank) && gameRank[to] < gameRank[from]
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        lineNo = rest; sub(/:.*/, "", lineNo)
        path = rest; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
        to = path; sub(/\/.*/, "", to)
        # A library header in a folder of its own name (json/, support/ of the tests) is not ours to judge.
        if (!(to in platformRank) && !(to in gameRank) && !(to in isProgram)) next
        split(file, parts, "/")
        fromPlatform = parts[1] == "platform"
        from = fromPlatform ? parts[2] : parts[1]
        if (allowed(from, to, path, fromPlatform)) next
        printf "%s:%s: %s/ may not include %s/\n", file, lineNo, from, to
        bad = 1
    }
    END { exit bad }'
