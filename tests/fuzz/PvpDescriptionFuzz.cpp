// The PvP opponent's description, as the server hands it over: any document gives a role or null.
#include "FuzzInput.h"
#include "GameFuzz.h"
#include "jsontext/JsonText.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerInfo* profile = fuzz::bootedProfile();
    fuzz::EndOfFrame endOfFrame;
    Json::Value doc;
    if (!jsontext::parse(fuzz::text(data, size), doc)) return 0;
    if (profile->battleLevelInfoMap.empty()) fuzz::fail("the boot left no battle level");
    BattleLevelInfo* level = profile->battleLevelInfoMap.begin()->second.get();
    (void)level->dealWithPkRoleJsonData(doc);
    return 0;
}
