#!/bin/sh
# The include rule on scratch trees: each case writes one source file with one include into an otherwise
# clean tree and checks whether scripts/check-includes.sh accepts it.
set -u
script="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# case <expect: ok|forbidden> <file> <included header>
check_case() {
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/$(dirname "$2")"
    printf '#include <vector>\n#include "%s"\n' "$3" >"$scratch/tree/$2"
    out="$("$script" "$scratch/tree" 2>&1)"
    rc=$?
    if [ "$1" = ok ] && [ $rc -ne 0 ]; then
        echo "FAIL: $2 including $3 was refused: $out"
        failures=$((failures + 1))
    elif [ "$1" = forbidden ]; then
        if [ $rc -eq 0 ]; then
            echo "FAIL: $2 including $3 was accepted"
            failures=$((failures + 1))
        elif ! printf '%s\n' "$out" | grep -q "^$2:2: "; then
            echo "FAIL: $2 including $3: the report does not name the file and line: $out"
            failures=$((failures + 1))
        fi
    fi
}

check_case ok platform/engine/Node.cpp engine/Ref.h
check_case ok platform/skeleton/SkeletonNode.h engine/Node.h
check_case ok platform/engine/UserDefault.cpp jsontext/JsonText.h
check_case ok platform/bridge/Settings.cpp jsontext/JsonText.h
check_case ok platform/bridge/JavaStandIn.cpp process/ProcessResets.h
check_case ok core/Local.cpp json/json.h
check_case ok records/PlayerInfo.cpp core/GameManager.h
check_case ok hub/MainScene.cpp battle/GameScene.h
check_case ok battle/GameScene.h fighter/GroundInfo.h
check_case ok screens/PlayerView.cpp bridge/AppBridge.h
check_case ok screens/KungfuLayer.cpp hub/MainScene.h
check_case ok app/GameApplication.cpp hub/MainScene.h
check_case ok host/main.cpp app/GameApplication.h
check_case forbidden platform/engine/Director.cpp core/GameManager.h
check_case forbidden platform/skeleton/SkeletonNode.cpp records/SkillInfo.h
check_case forbidden platform/engine/Node.cpp skeleton/SkeletonNode.h
check_case forbidden platform/bridge/AppBridge.cpp engine/Director.h
check_case forbidden platform/process/ProcessResets.cpp engine/Director.h
check_case forbidden platform/jsontext/JsonText.cpp engine/Node.h
check_case forbidden platform/jsontext/JsonText.cpp core/GameManager.h
check_case forbidden core/GameManager.cpp records/PlayerInfo.h
check_case forbidden core/LoadingView.cpp hub/MainScene.h
check_case forbidden battle/OverScene.cpp hub/MainScene.h
check_case forbidden fighter/MatchstickPlayer.cpp hub/MainScene.h
check_case forbidden fighter/MatchstickPlayerStep.cpp battle/GameScene.h
check_case forbidden fighter/MatchstickPlayerPoses.cpp battle/OpHandlerForMove.h
check_case forbidden fighter/MatchstickPlayerItems.cpp battle/GameItem.h
check_case forbidden hub/MainScene.cpp screens/KungfuLayer.h
check_case forbidden records/PlayerInfo.cpp screens/PlayerView.h
check_case forbidden records/PlayerInfo.cpp fighter/MatchstickPlayer.h
check_case forbidden records/BattleLevelInfoRoster.cpp battle/GameScene.h
check_case forbidden screens/SettingLayer.cpp app/GameApplication.h
check_case forbidden fighter/SkillEffect.h screens/KungfuView.h
check_case forbidden battle/GameScene.cpp host/HostOptions.h

# The real tree keeps the rule.
if ! "$script"; then
    echo "FAIL: the repository breaks the include rule"
    failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "all include-rule cases pass"
exit $((failures > 0))
