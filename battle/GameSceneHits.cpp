// Attack hits: the hit queue filled by the fighters and resolved by the battle step one frame later, item
// hits applied at once, and their effects (blood, sparks, damage numbers); the battle's list of items.
#include <algorithm>
#include <cstdio>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/ActionFade.h"
#include "engine/ActionInstants.h"
#include "engine/ActionMove.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace {
constexpr int kAttackerZ = 112, kVictimZ = 114;
constexpr int kBloodZ = 3, kSparkZ = 122, kDamageLabelZ = 123;
// A damage number rises this far (battle-layer units) as it fades, and ends at least this far (screen units)
// below the top of the frame.
constexpr float kDamageRise = 100.f;
constexpr float kDamageTopMargin = 10.f;
constexpr float kFrameTime = 0.03f;
constexpr int kTradeKeepChance = 29; // r % 100 at most this: the trade goes on in slow motion

// The frames 1..N of a sheet as a one-pass animation (null when the sheet has none).
engine::Animation* sheetAnimation(const std::string& plist, const std::string& prefix) {
    const std::vector<engine::RefPtr<engine::SpriteFrame>> frames =
        GM::GameManager::sharedManager()->addAndGetSpriteFrameVecForAnim(plist, prefix, ".png");
    engine::Vector<engine::SpriteFrame*> list;
    for (engine::SpriteFrame* frame : frames)
        list.pushBack(frame);
    if (list.empty()) return nullptr;
    return engine::Animation::createWithSpriteFrames(list, kFrameTime, 1);
}

// The attacker (or item) stands behind a victim facing right when it is left of it, and the other way round.
bool standsBehind(float x, const MatchstickPlayer* victim) {
    const float vx = victim->getPositionX();
    return victim->getdirection() == MatchstickPlayer::DirectionRight ? x < vx : x > vx;
}

void takeDamage(MatchstickPlayer* victim) {
    if (victim->noDamage) return;
    victim->setCurHP(std::max(victim->getCurHP() - victim->lastHitInfo.damage, 0.f));
}
} // namespace

void GameScene::playerAttackDidReachBody(MatchstickPlayer* attacker, MatchstickPlayer* victim,
                                         SkillInfo* skill, engine::Vec2& hitPoint) {
    if (!attacker || !victim) return;
    NeedFocal = false;
    auto copy = std::make_unique<SkillInfo>();
    if (skill) copy->initWithSkillInfo(*skill);
    queuedHits.push_back({attacker, victim, std::move(copy), hitPoint});
    hitsQueued = true;
}

void GameScene::resolveQueuedHits() {
    hitsQueued = false;
    // Hits queued while these resolve wait for a later frame; the records keep their fighters until then.
    resolvingHits.swap(queuedHits);
    for (QueuedHit& hit : resolvingHits) {
        // A fighter the battle let go of meanwhile (its delegate is cleared) takes and deals no more blows.
        if (hit.attacker->getDelegate() != this || hit.victim->getDelegate() != this) continue;
        cacheAttackAction(hit.attacker, hit.victim, hit.skill.get(), hit.point);
    }
    resolvingHits.clear();
}

void GameScene::clearQueuedHits() {
    queuedHits.clear();
    hitsQueued = false;
}

void GameScene::cacheAttackAction(MatchstickPlayer* attacker, MatchstickPlayer* victim, SkillInfo* skill,
                                  engine::Vec2 point) {
    if (!attacker || !victim) return;
    // A trade: the main fighter strikes a fighter whose attack already struck it. Countering (or a lucky 30 %)
    // plays it out in slow motion; otherwise the later blow is lost.
    if (mainRole && attacker == mainRole && victim->hasHittedRole(mainRole)) {
        if (!mainRole->decisions.isCounterNext() && engine::Random::rand() % 100 > kTradeKeepChance) return;
        showKORoleEffect(0.6f, [] {});
    }
    victim->struckByLastAttack = attacker->curAttackIndex >= attacker->atkStartCount - 1;
    const bool fromBehind = standsBehind(attacker->getPositionX(), victim);
    takeDamage(victim);
    attacker->setLocalZOrder(kAttackerZ);
    victim->setLocalZOrder(kVictimZ);
    if (victim->getisBoss() && victim->lastHitInfo.hitPart == MatchstickPlayer::HitPartHead) ++HeadATKCount;
    victim->playNormalhurt(skill, attacker, fromBehind);
    if (!victim->hasAvailableHurt()) return;

    const HitInfoStruct& hit = victim->lastHitInfo;
    if (!attacker->silentAttack) {
        if (hit.attackingBone && hit.attackingBone->isSharp && hit.hitPart != MatchstickPlayer::HitPartWeapon)
            showBloodSplash(attacker->getdirection(), point);
        else
            showNormalHitEffect(attacker->getdirection(), point, hit);
        victim->playGetHitSound();
    }
    const bool combo = attacker->comboCount >= 1;
    ++attacker->comboCount;
    attacker->comboTimer = 0.f;
    if (combo) attacker->showComboLabel(false, true);
    if (attacker->isMainRole) {
        if (PlayerInfo* p = GM::profile()) {
            Json::Value& best = p->getRecordData()["RD17"];
            const int stored = best.isNumeric() ? best.asInt() : 0;
            if (attacker->comboCount > stored) best = attacker->comboCount;
        }
    }
    showDamageLabel(victim);
}

void GameScene::cacheGameItemAttackAction(FighterItem* fighterItem, MatchstickPlayer* victim,
                                          engine::Vec2 point) {
    // Every item a fighter strikes with is one of this battle's (its body item included).
    auto* item = static_cast<GameItem*>(fighterItem);
    if (!item || !victim) return;
    engine::RefGuard keepItem(item);
    engine::RefGuard keepVictim(victim);
    victim->struckByLastAttack = true;
    takeDamage(victim);
    const bool fromBehind = standsBehind(item->getPositionX(), victim);
    victim->playNormalhurt(nullptr, nullptr, fromBehind);
    if (!item->hitEffectAnim.empty())
        showBloodSplash(item->direction, point);
    else
        showNormalHitEffect(item->direction, point, victim->lastHitInfo);
    victim->playGetHitSound();
    showDamageLabel(victim);
}

void GameScene::roleReceiveAttack(SkillInfo* skill, MatchstickPlayer* victim, MatchstickPlayer* attacker,
                                  bool fromBehind) {
    if (!victim) return;
    if (victim->getisBoss() && victim->lastHitInfo.hitPart == MatchstickPlayer::HitPartHead) ++HeadATKCount;
    victim->playNormalhurt(skill, attacker, fromBehind);
}

void GameScene::showBloodSplash(int direction, engine::Vec2 point) {
    if (!baseLayer) return;
    std::string name = "bloodEffect";
    if (const int r = engine::Random::rand() % 3; r > 0) {
        char digit[8];
        std::snprintf(digit, sizeof digit, "%d", r + 1);
        name += digit;
    }
    engine::Animation* animation =
        sheetAnimation("battle/" + name + ".plist", "battle/" + name + "/" + name + "_");
    if (!animation) return;
    engine::Sprite* splash = engine::Sprite::createWithSpriteFrame(animation->getFrames().front());
    if (!splash) return;
    splash->setPosition(point);
    if (direction == MatchstickPlayer::DirectionRight) splash->setScaleX(-1.f);
    baseLayer->addChild(splash, kBloodZ);
    splash->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
}

void GameScene::showNormalHitEffect(int direction, engine::Vec2 point, const HitInfoStruct& hit) {
    if (!baseLayer) return;
    engine::Animation* animation = nullptr;
    engine::Sprite* spark = nullptr;
    float scale = 1.f;
    if (hit.isGuarded) {
        if (hit.hitPart == MatchstickPlayer::HitPartArm)
            spark = engine::Sprite::create("hitEffect/hit_effect_defended3.png");
        else
            animation = sheetAnimation("frameAnim/hitEffect_defended.plist", "frameAnim/hitEffect_defended_");
    } else if (hit.isHeadHit) {
        animation = sheetAnimation("frameAnim/hitEffect_critical.plist", "frameAnim/hitEffect_critical_");
        scale = 2.f;
    } else {
        char name[48];
        std::snprintf(name, sizeof name, "hitEffect/hit_effect_%d.png", engine::Random::rand() % 3 + 1);
        spark = engine::Sprite::create(name);
        scale = 1.25f;
    }
    if (animation) spark = engine::Sprite::createWithSpriteFrame(animation->getFrames().front());
    if (!spark) return;
    spark->setScale(scale);
    spark->setPosition(point);
    if (direction == MatchstickPlayer::DirectionLeft) {
        spark->setFlippedX(true);
        spark->setRotation(-hit.atkAngle);
    } else {
        spark->setRotation(hit.atkAngle);
    }
    baseLayer->addChild(spark, kSparkZ);
    if (animation)
        spark->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                                  engine::FadeOut::create(0.05f),
                                                  engine::RemoveSelf::create()));
    else
        spark->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f), engine::FadeOut::create(0.05f), engine::RemoveSelf::create()));
}

void GameScene::showDamageLabel(MatchstickPlayer* victim) {
    if (!victim || !baseLayer) return;
    const float damage = victim->lastHitInfo.damage;
    if (damage == 0.f) return;
    char text[32];
    std::snprintf(text, sizeof text, "-%.0f", static_cast<double>(damage) * 10.0);
    engine::Label* label = engine::Label::createWithBMFont("font/hpfont.fnt", text);
    if (!label) return;
    // Above the victim's head, but low enough that the camera's zoom never lifts the risen number past the
    // top of the frame.
    const float frameTop = engine::Director::getInstance()->getWinSize().height - kDamageTopMargin;
    const float topInLayer = baseLayer->convertToNodeSpace(engine::Vec2(0.f, frameTop)).y;
    const float highest = topInLayer - kDamageRise - label->getContentSize().height * 0.5f;
    label->setPosition(victim->getPositionX(),
                       std::min(victim->getPositionY() + 2.f * victim->standHeight, highest));
    baseLayer->addChild(label, kDamageLabelZ);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeOut::create(0.4f)),
            engine::MoveBy::create(0.6f, engine::Vec2(0.f, kDamageRise))),
        engine::RemoveSelf::create()));
}

void GameScene::addGameItem(GameItem* item) {
    addGameItemToList(item);
}

void GameScene::processAndAddItemWithJsonData(Json::Value& desc, GameItem* item) {
    if (!item) return;
    const float x = GM::jsonFloat(GM::jsonMember(desc, "x"));
    const float y = GM::jsonFloat(GM::jsonMember(desc, "y"));
    item->setPosition(x, y + item->getContentSize().height / 2);
    item->setBaseLine(y);
    const int z = GM::jsonInt(GM::jsonMember(desc, "z"));
    const int order = z == 1 ? 118 : (z == 2 ? 132 : 110);
    if (baseLayer) baseLayer->addChild(item, order);
    if (GM::jsonBool(GM::jsonMember(desc, "static"))) return;
    item->setLevOrder(order);
    item->setBattleLayer(this);
    addGameItem(item);
}
