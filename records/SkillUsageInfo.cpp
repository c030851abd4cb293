#include "records/SkillUsageInfo.h"

#include "core/JsonRead.h"
#include "records/SaveForm.h"

Json::Value SkillUsageInfo::getJsonData() {
    Json::Value out;
    SaveForm::writeSkillUsage(*this, out);
    SaveForm::writeSkillUsage(*this, jsonData, false);
    return out;
}

void SkillUsageInfo::updateWithJsonData(Json::Value& json) {
    selfSkillId = GM::jsonString(GM::jsonMember(json, "selfSkillId"));
    enemySkillId = GM::jsonString(GM::jsonMember(json, "enemySkillId"));
    enemyRelativePosX = GM::jsonFloat(GM::jsonMember(json, "enemyRelativePosX"));
    resultScore = GM::jsonFloat(GM::jsonMember(json, "resultScore"));
}
