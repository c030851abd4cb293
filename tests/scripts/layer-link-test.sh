#!/bin/sh
# The layer order at link time: each game layer's library names only the layers below it, and a library that
# calls into a layer above the ones it links fails its own link (-z defs), as every layer's does.
# Usage: layer-link-test.sh <c++ compiler> <directory of the layer libraries>
set -u
cxx="$1"
libs="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# layer <library> <layers it may need, lowest first>: its NEEDED entries hold no other game layer.
layer() {
    needed="$(readelf -d "$libs/lib$1.so" | sed -n 's/.*Shared library: \[lib\(game_[a-z]*\|quorlind\)\.so\].*/\1/p')"
    for lib in $needed; do
        case " $2 " in
        *" $lib "*) ;;
        *)
            echo "FAIL: lib$1.so needs lib$lib.so, a layer not below it"
            failures=$((failures + 1))
            ;;
        esac
    done
}
layer game_core ""
layer game_records "game_core"
layer game_fighter "game_records game_core"
layer game_battle "game_fighter game_records game_core"
layer game_hub "game_battle game_fighter game_records game_core"
layer game_screens "game_hub game_battle game_fighter game_records game_core"
layer quorlind "game_screens game_hub game_battle game_fighter game_records game_core"

# Calls up into a layer, declared here as that layer's headers declare them: the hub's current scene, the
# fighter the profile once made itself, and the battle item a fighter once made itself.
cat >"$scratch/hub.cpp" <<'SRC'
class MainScene {
public:
    static void* currentScene();
};
void* upward() { return MainScene::currentScene(); }
SRC
cat >"$scratch/fighter.cpp" <<'SRC'
#include <string>
class MatchstickPlayer {
public:
    static MatchstickPlayer* createPlayerForData(std::string roleId, int level);
};
void* upward() { return MatchstickPlayer::createPlayerForData("role_main_0001", 1); }
SRC
cat >"$scratch/battle.cpp" <<'SRC'
#include <string>
class GameItem {
public:
    static GameItem* createWithConstId(const std::string& id);
};
void* upward() { return GameItem::createWithConstId("item_weapon_frag"); }
SRC
# link <expect: ok|refused> <the call: hub|fighter|battle> <layer libraries>
link() {
    expect="$1"
    call="$2"
    shift 2
    case "$call" in
    hub) symbol="MainScene::currentScene()" ;;
    fighter) symbol="MatchstickPlayer::createPlayerForData(std::" ;;
    battle) symbol="GameItem::createWithConstId(std::" ;;
    esac
    flags=""
    for lib in "$@"; do flags="$flags -l$lib"; done
    # shellcheck disable=SC2086
    out="$("$cxx" -shared -fPIC -Wl,-z,defs "$scratch/$call.cpp" -o "$scratch/libupward.so" -L"$libs" $flags 2>&1)"
    rc=$?
    if [ "$expect" = ok ] && [ $rc -ne 0 ]; then
        echo "FAIL: a call into the $call did not link against $*: $out"
        failures=$((failures + 1))
    elif [ "$expect" = refused ]; then
        if [ $rc -eq 0 ]; then
            echo "FAIL: a call into the $call linked against $* alone"
            failures=$((failures + 1))
        elif ! printf '%s\n' "$out" | grep -q "undefined reference to .$symbol"; then
            echo "FAIL: the refused link does not name the call: $out"
            failures=$((failures + 1))
        fi
    fi
}
link refused hub game_core
link refused hub game_records
link refused hub game_battle
link ok hub game_hub
link refused fighter game_core
link refused fighter game_records
link ok fighter game_fighter
link refused battle game_records
link refused battle game_fighter
link ok battle game_battle

[ $failures -eq 0 ] && echo "every layer links only the layers below it"
exit $((failures > 0))
