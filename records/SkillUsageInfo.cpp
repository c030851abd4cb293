#include "records/SkillUsageInfo.h"

#include "core/JsonRead.h"

Json::Value SkillUsageInfo::getJsonData() {
    Json::Value out(Json::objectValue);
    out["selfSkillId"] = selfSkillId;
    out["enemySkillId"] = enemySkillId;
    out["enemyRelativePosX"] = static_cast<double>(enemyRelativePosX);
    out["resultScore"] = static_cast<double>(resultScore);
    for (const char* key : {"selfSkillId", "enemySkillId", "enemyRelativePosX", "resultScore"})
        jsonData[key] = out[key];
    return out;
}

void SkillUsageInfo::updateWithJsonData(Json::Value& json) {
    selfSkillId = GM::jsonString(GM::jsonMember(json, "selfSkillId"));
    enemySkillId = GM::jsonString(GM::jsonMember(json, "enemySkillId"));
    enemyRelativePosX = GM::jsonFloat(GM::jsonMember(json, "enemyRelativePosX"));
    resultScore = GM::jsonFloat(GM::jsonMember(json, "resultScore"));
}
