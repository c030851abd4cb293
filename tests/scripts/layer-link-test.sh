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
layer game_play "game_core"
layer game_hub "game_play game_core"
layer game_screens "game_hub game_play game_core"
layer quorlind "game_screens game_hub game_play game_core"

# A call from the services' level up into the hub, declared here as the hub's header declares it.
cat >"$scratch/upward.cpp" <<'SRC'
class MainScene {
public:
    static void* currentScene();
};
void* upward() { return MainScene::currentScene(); }
SRC
# link <expect: ok|refused> <layer libraries>
link() {
    expect="$1"
    shift
    flags=""
    for lib in "$@"; do flags="$flags -l$lib"; done
    # shellcheck disable=SC2086
    out="$("$cxx" -shared -fPIC -Wl,-z,defs "$scratch/upward.cpp" -o "$scratch/libupward.so" -L"$libs" $flags 2>&1)"
    rc=$?
    if [ "$expect" = ok ] && [ $rc -ne 0 ]; then
        echo "FAIL: a call into the hub did not link against $*: $out"
        failures=$((failures + 1))
    elif [ "$expect" = refused ]; then
        if [ $rc -eq 0 ]; then
            echo "FAIL: a call into the hub linked against $* alone"
            failures=$((failures + 1))
        elif ! printf '%s\n' "$out" | grep -q "undefined reference to .MainScene::currentScene()"; then
            echo "FAIL: the refused link does not name the call: $out"
            failures=$((failures + 1))
        fi
    fi
}
link refused game_core
link refused game_play
link ok game_hub

[ $failures -eq 0 ] && echo "every layer links only the layers below it"
exit $((failures > 0))
