/*
 * Converts a level's unlock state to and from JSON; reading sets the two fields but leaves the
 * mirror as it was until the next getJsonData.
 */
#include "records/LevelInfo.h"

#include "core/JsonRead.h"

Json::Value LevelInfo::getJsonData() {
    jsonData["unLocked"] = unLocked;
    jsonData["constId"] = constId;
    Json::Value out(Json::objectValue);
    out["unLocked"] = unLocked;
    out["constId"] = constId;
    return out;
}

void LevelInfo::updateWithJsonData(Json::Value& json) {
    unLocked = GM::jsonBool(GM::jsonMember(json, "unLocked"));
    constId = GM::jsonString(GM::jsonMember(json, "constId"));
}
