#!/bin/sh
# The JSON reader rule on scratch trees: each case writes one source file with one line into an otherwise
# clean tree and checks whether scripts/check-json-readers.sh accepts it.
set -u
script="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# case <expect: ok|forbidden> <file> <line>
check_case() {
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/$(dirname "$2")"
    printf '#include <json/json.h>\n%s\n' "$3" >"$scratch/tree/$2"
    out="$("$script" "$scratch/tree" 2>&1)"
    rc=$?
    if [ "$1" = ok ] && [ $rc -ne 0 ]; then
        echo "FAIL: $2 with '$3' was refused: $out"
        failures=$((failures + 1))
    elif [ "$1" = forbidden ]; then
        if [ $rc -eq 0 ]; then
            echo "FAIL: $2 with '$3' was accepted"
            failures=$((failures + 1))
        elif ! printf '%s\n' "$out" | grep -q "^$2:2: "; then
            echo "FAIL: $2 with '$3': the report does not name the file and line: $out"
            failures=$((failures + 1))
        fi
    fi
}

check_case ok screens/SettingLayerBinding.cpp '    if (!jsontext::parse(reply, doc)) return;'
check_case ok core/GameManager.cpp '    Json::StreamWriterBuilder builder;'
check_case ok records/PlayerInfo.cpp '// Json::Reader would throw on deep text, so jsontext::parse reads it.'
check_case ok platform/jsontext/JsonText.cpp '    Json::CharReaderBuilder builder;'
check_case ok platform/skeleton/SkeletonData.cpp '        simdjson::dom::parser parser;'
check_case ok tests/core/NetWorkTest.cpp '    Json::CharReaderBuilder builder;'
check_case forbidden screens/SettingLayerBinding.cpp '    Json::Reader reader;'
check_case forbidden core/NetWork.cpp '    Json::CharReaderBuilder builder;'
check_case forbidden records/PlayerInfo.cpp '    std::unique_ptr<Json::CharReader> r(b.newCharReader());'
check_case forbidden hub/MallLayer.cpp '    Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr);'
check_case forbidden battle/GameScene.cpp '    Json::Value v; Json::Reader().parse(text, v); // quick'
check_case forbidden platform/engine/UserDefault.cpp '    Json::CharReaderBuilder b;'
check_case forbidden platform/engine/TextureCache.cpp '    simdjson::dom::parser parser;'
check_case forbidden host/main.cpp '    Json::Reader reader(Json::Features::strictMode());'
check_case forbidden core/Local.cpp 'using namespace Json;'
check_case forbidden fighter/SkillEffect.cpp '    auto r = std::unique_ptr<Json::CharReader>(builder().newCharReader());'

# The real tree keeps the rule.
if ! "$script"; then
    echo "FAIL: the repository reads JSON outside jsontext::parse"
    failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "all JSON reader cases pass"
exit $((failures > 0))
