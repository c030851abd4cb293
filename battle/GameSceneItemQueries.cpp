// The fighters' questions about the battle's items: a thrown weapon about to strike, items that suit a skill,
// the walk needed to use one, the first item with given tags, and the props a flying item can stick into.
// Read-only walks over the item list in its order.
#include <algorithm>
#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "fighter/MatchstickPlayer.h"
#include "records/SkillInfo.h"

namespace {
// Longest time to impact that still counts as a threat, in the time unit of the items' speed.
constexpr float kThreatTime = 1.5f;
constexpr float kNoBest = 999999.f;
constexpr float kUseItemEndMargin = 20.f;
} // namespace

// Returns the time until the weapon reaches the fighter, or 0 when nothing threatens. The first
// match in list order is returned, even if a later item would arrive sooner.
float GameScene::checkIfThereIsThrowingWeaponThreat(MatchstickPlayer* role, float range) {
    if (!role) return 0.f;
    for (GameItem* item : getItemOfFuncTypeNearRole(role, 2, range)) {
        // Leaves out items that are held, stuck in something or from the fighter's own team.
        if (item->holdingBone || item->attachedItem || item->teamId == role->teamId) continue;
        const float dx = item->getPositionX() - role->getPositionX();
        const float vx = item->speed.x;
        // Distance and speed must have opposite signs, meaning the item is approaching. This also
        // rules out a speed of zero before the division. An item 300 to the right with speed -400
        // gives 0.75.
        if (!((dx > 0.f && vx < 0.f) || (dx < 0.f && vx > 0.f))) continue;
        const float t = std::fabs(dx / vx);
        if (t <= kThreatTime) return t;
    }
    return 0.f;
}

std::vector<GameItem*> GameScene::getItemOfFuncTypeNearRole(MatchstickPlayer* role, int functionalType,
                                                            float range) {
    std::vector<GameItem*> found;
    if (!role) return found;
    for (GameItem* item : itemList)
        if (item->functionalType == functionalType &&
            (item->getPosition() - role->getPosition()).length() < range)
            found.push_back(item);
    return found;
}

std::vector<FighterItem*> GameScene::getUsableItemForSkillNearRole(SkillInfo* skill, MatchstickPlayer* role,
                                                                   bool checkDistance, float range, int side,
                                                                   bool nearestOnly) {
    std::vector<FighterItem*> found;
    if (!skill || !role) return found;
    // Just a result of 1 from the fighter's own check counts as suitable.
    if (checkDistance && role->checkIfDistIsSuitableToUseSkill(skill) != 1) return found;
    const engine::Vec2 p = role->getPosition();
    const float s = skill->useItemStartRange;
    // Takes 20 off the far reach, but not below the near one. getNeedMoveDistToUseItemForSkill
    // uses the full reach, so a walk to the far limit ends with up to 20 to spare here.
    const float e = std::max(skill->useItemEndRange - kUseItemEndMargin, s);
    float best = kNoBest;
    for (GameItem* item : itemList) {
        if (!item->checkIfIsValidForTagRequirement(skill->requiredItemTagArray)) continue;
        const engine::Vec2 d = item->getPosition() - p;
        // Side 1 keeps items to the right and side 2 those to the left; an item at the same x
        // passes for both.
        if ((side == 1 && d.x < 0.f) || (side == 2 && d.x > 0.f)) continue;
        const float distance = d.length();
        if (distance >= range) continue;
        // This mode keeps at most one item, the closest one lying farther away horizontally than
        // the near reach. It skips the test of the usable part, and on a tie the earlier item
        // stays.
        if (nearestOnly) {
            if (distance < best && std::fabs(d.x) > s) {
                found.assign(1, item);
                best = distance;
            }
            continue;
        }
        const float a = item->getPositionX() + item->usablePartStartX;
        const float b = item->getPositionX() + item->usablePartEndX;
        // The whole reach must lie within the usable part. With s 50, e 180 and a part from 400 to
        // 600, a fighter facing right must stand between 350 and 420, one facing left between 580
        // and 650.
        const bool standsRight = role->getdirection() == MatchstickPlayer::DirectionRight
                                     ? (a - s <= p.x && p.x <= b - e)
                                     : (a + e <= p.x && p.x <= b + s);
        if (standsRight) found.push_back(item);
    }
    return found;
}

float GameScene::getNeedMoveDistToUseItemForSkill(MatchstickPlayer* role, SkillInfo* skill,
                                                  FighterItem* fighterItem) {
    // Every item a fighter is handed is one of this battle's.
    auto* item = static_cast<GameItem*>(fighterItem);
    // Casting a null pointer leaves it null, so this test after the cast still catches a missing
    // item.
    if (!role || !skill || !item) return 0.f;
    const float px = role->getPositionX();
    const float x = item->getPositionX();
    const float s = skill->useItemStartRange;
    const float e = std::max(skill->useItemEndRange, s);
    const float a = x + item->usablePartStartX;
    const float b = x + item->usablePartEndX;
    float farDist = 0.f, nearDist = 0.f;
    // The result is signed: positive means walk right, negative left, 0 stay. With s 50, e 200 and
    // a part from 400 to 600 around x 500, a fighter at 300 gets 50, while one at 450 is too close
    // and gets -50.
    if (x - px > 0.f) {
        farDist = b - e - px;
        nearDist = std::max(a - s - px, 0.f);
    } else {
        farDist = b + s - px;
        nearDist = std::max(a + e - px, 0.f);
    }
    return farDist < 0.f ? farDist : nearDist;
}

// Stops at the first match within range, so list order decides between several items; null means
// none matched.
GameItem* GameScene::getNearestItemWithTags(engine::Vec2 point, const std::vector<std::string>& tags,
                                            float range) {
    for (GameItem* item : itemList)
        if (item->checkIfIsValidForTagRequirement(tags) && (item->getPosition() - point).length() < range)
            return item;
    return nullptr;
}

std::vector<GameItem*> GameScene::getItemOfAttriDictNearItem(GameItem* item, float range,
                                                             const Json::Value& attributes) {
    std::vector<GameItem*> found;
    if (!item) return found;
    const engine::Vec2 p = item->getPosInSceneBaseLayer();
    // The type tests come first so that a value of another kind isn't converted. Just a true value
    // filters; false or a missing key lets all items through.
    const bool needsAttachable = attributes.isObject() && attributes.isMember("canBeAttachedTo") &&
                                 attributes["canBeAttachedTo"].isBool() &&
                                 attributes["canBeAttachedTo"].asBool();
    for (GameItem* q : itemList) {
        if (q == item) continue;
        if (needsAttachable && !q->canBeAttachedTo) continue;
        const float dx = std::fabs(q->getPosInSceneBaseLayer().x - p.x);
        // A negative range means the items must overlap or touch horizontally: widths of 60 and 40
        // allow 50 between centres. Height plays no part.
        const float reach = range >= 0.f ? range : (q->width + item->width) / 2.f;
        if (dx > reach) continue;
        // Items that are held or already stuck to something are passed over.
        if (q->holdingBone || q->attachedItem) continue;
        found.push_back(q);
    }
    return found;
}
