/*
 * Copies a fighter's look between records, derives its set id, and converts it to and from six
 * JSON members whose keys must match in getJsonData and updateWithJsonData.
 */
#include "records/SkinInfo.h"

#include "core/GameManager.h"

using GM::GameManager;

SkinInfo::SkinInfo(int bodyId, int legId, int armId)
    : body(std::to_string(bodyId)), leg(std::to_string(legId)), arm(std::to_string(armId)) {}

void SkinInfo::updateWithSkinInfo(const SkinInfo& other) {
    body = other.body;
    leg = other.leg;
    arm = other.arm;
    startColor = other.startColor;
}

// Body "3" with leg "5" gives "3"; an empty body gives "5", and the result is empty when both are.
std::string SkinInfo::getCurSkinSetId() const {
    return body.empty() ? leg : body;
}

Json::Value SkinInfo::getJsonData() {
    Json::Value out(Json::objectValue);
    out["body"] = body;
    out["leg"] = leg;
    out["arm"] = arm;
    // Reals: a float widened to double and read back as float is the same float.
    out["startColorX"] = static_cast<double>(startColor.x);
    out["startColorY"] = static_cast<double>(startColor.y);
    out["startColorZ"] = static_cast<double>(startColor.z);
    return out;
}

// Fields are written in place, so a partial object read into a used record mixes its values with
// the earlier ones.
void SkinInfo::updateWithJsonData(Json::Value& json) {
    GameManager::mySetStringValueWithJsonData(body, json, "body");
    GameManager::mySetStringValueWithJsonData(leg, json, "leg");
    GameManager::mySetStringValueWithJsonData(arm, json, "arm");
    GameManager::mySetFloatValueWithJsonData(&startColor.x, json, "startColorX");
    GameManager::mySetFloatValueWithJsonData(&startColor.y, json, "startColorY");
    GameManager::mySetFloatValueWithJsonData(&startColor.z, json, "startColorZ");
}
