#!/bin/sh
# The dependency rule between source folders: platform/ knows nothing of the game (engine is the base,
# skeleton builds on engine, bridge stands alone, process stands under all three), and a game folder includes
# another game folder only along an edge listed below with the reason the game's design needs it. Every game
# folder may include platform/, core/ (the shared services, enums and globals) and itself.
#
# Usage: scripts/check-includes.sh [root]   (root defaults to the repository). Prints one line per forbidden
# include and exits 1 when there is any.
set -eu
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

game_folders="core records fighter battle hub screens res"

# Allowed edges "from>to", beyond platform/, core/ and the folder itself.
allowed_edges="
records>fighter   the profile keeps its own fighter and builds fighters from its roster
records>battle    the profile enters a battle scene and a level starts its fight
core>records      the configuration manager owns the profile and the boot loads it
core>hub          the boot scene hands over to the hub's scene and the lifecycle refreshes the hub
core>battle       the lifecycle opens the running battle's pause view
fighter>records   a fighter is built from its role, skill and book records
fighter>battle    a fighter holds and throws the battle's items and fights for the battle layer
battle>records    the battle reads its level, roles and rewards from the profile
battle>fighter    the battle fights with fighters
battle>hub        the battle calls the hub's scene factory when it ends
battle>screens    the battle opens the player and selection screens
hub>records       the hub shows and spends the profile
hub>fighter       the hub shows the player's fighter
hub>battle        the hub starts a battle
hub>screens       the hub opens the kungfu, player and settings screens
screens>records   every screen reaches the profile
screens>fighter   the screens show demonstration fighters
screens>battle    the pre-battle selection starts the battle; the PvP screen opens the gold notice
screens>hub       a screen returns to the hub's scene
"

# Platform edges: engine is the base, skeleton builds on engine, bridge stands alone; process (the
# process-wide resets and the checks of a caller's rules) stands under all three.
platform_edges="engine>engine skeleton>skeleton skeleton>engine bridge>bridge process>process engine>process skeleton>process bridge>process"

cd "$root"
dirs=""
for part in process engine skeleton bridge; do [ -d "platform/$part" ] && dirs="$dirs platform/$part"; done
for folder in $game_folders; do [ -d "$folder" ] && dirs="$dirs $folder"; done
[ -n "$dirs" ] || exit 0

# One pass: every quoted include of the form "folder/...", judged by the edges above.
# shellcheck disable=SC2086
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/' $dirs \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' |
    awk -v game="$game_folders" -v platformEdges="$platform_edges" -v edges="$allowed_edges" '
    BEGIN {
        n = split(game, g, " ")
        for (i = 1; i <= n; i++) isGame[g[i]] = 1
        isPlatform["process"] = isPlatform["engine"] = isPlatform["skeleton"] = isPlatform["bridge"] = 1
        n = split(platformEdges, p, " ")
        for (i = 1; i <= n; i++) ok[p[i]] = 1
        n = split(edges, lines, "\n")
        for (i = 1; i <= n; i++) if (split(lines[i], w, " ") > 0) ok[w[1]] = 1
        bad = 0
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        lineNo = rest; sub(/:.*/, "", lineNo)
        to = rest; sub(/^[^"]*"/, "", to); sub(/\/.*/, "", to)
        if (!(to in isGame) && !(to in isPlatform)) next # a library header in a folder of its own name
        split(file, parts, "/")
        if (parts[1] == "platform") {
            from = parts[2]
            if ((from ">" to) in ok) next
        } else {
            from = parts[1]
            if (from == to || (to in isPlatform) || to == "core" || (from ">" to) in ok) next
        }
        printf "%s:%s: %s/ may not include %s/\n", file, lineNo, from, to
        bad = 1
    }
    END { exit bad }'
