// Scoring a player's gesture against the gesture a skill expects: the configuration manager answers it, but
// it reads the skill's record, so it is built with the records.
#include "core/GameManager.h"
#include "core/OpInfoStruct.h"
#include "records/SkillInfo.h"

namespace GM {

float GameManager::compareAndGetTheScoreForManualOpInfoAndSkillInfo(OpInfoStruct op, SkillInfo* skill) const {
    if (op.opType == OpInfoStruct::kOpTap || !skill) return 0.f;
    const OpInfoStruct standard = skill->getStandardOpInfo();
    return (op.vector - standard.vector).length() / 100.f * 5.f;
}

} // namespace GM
