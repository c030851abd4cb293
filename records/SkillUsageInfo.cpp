#include "records/SkillUsageInfo.h"

#include <string_view>

#include "core/JsonRead.h"
#include "records/SaveForm.h"

Json::Value SkillUsageInfo::getJsonData() {
    Json::Value out;
    SaveForm::writeSkillUsage(*this, out);
    SaveForm::writeSkillUsage(*this, jsonData, false);
    return out;
}

void SkillUsageInfo::updateWithJsonData(Json::Value& json) {
    // A book's ring holds a hundred of these: one walk over the record's members instead of a key search
    // for each field. A member the record lacks reads as null, as a search that finds nothing gives.
    static const Json::Value absent;
    const Json::Value* self = &absent;
    const Json::Value* enemy = &absent;
    const Json::Value* posX = &absent;
    const Json::Value* score = &absent;
    if (json.isObject()) {
        for (auto it = json.begin(), end = json.end(); it != end; ++it) {
            const char* nameEnd = nullptr;
            const char* name = it.memberName(&nameEnd);
            const std::string_view key(name, static_cast<std::size_t>(nameEnd - name));
            if (key == "selfSkillId")
                self = &*it;
            else if (key == "enemySkillId")
                enemy = &*it;
            else if (key == "enemyRelativePosX")
                posX = &*it;
            else if (key == "resultScore")
                score = &*it;
        }
    }
    selfSkillId = GM::jsonString(*self);
    enemySkillId = GM::jsonString(*enemy);
    enemyRelativePosX = GM::jsonFloat(*posX);
    resultScore = GM::jsonFloat(*score);
}
