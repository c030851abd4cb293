// Small shows of the battle around gold and time: ingots flying from a beaten fighter to the HUD's gold
// button, the rolling gold counter, the clock's time-warning blink, a soldier's call for support; and the
// reward formulas the layer offers.
#include <algorithm>
#include <cmath>

#include "battle/BattleHud.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/UINumberTextAction.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {

constexpr int kBubbleZ = 134;
constexpr const char* kOverflowText = "99999+";

// Six 0.05 s moves that shake a HUD icon up and down.
engine::FiniteTimeAction* iconShake() {
    // The steps add up to zero: the icon passes through 15, -15, 0, 15, -15 and 0, and ends where
    // it began. Being relative moves, shakes that overlap still leave it in place.
    static const float kSteps[] = {15.f, -30.f, 15.f, 15.f, -30.f, 15.f};
    std::vector<engine::FiniteTimeAction*> moves;
    for (float dy : kSteps)
        moves.push_back(engine::MoveBy::create(0.05f, engine::Vec2(0.f, dy)));
    return engine::Sequence::create(moves);
}

} // namespace

// The button is looked up once and then remembered; while it is not found the search is repeated
// on each call. Callers must handle null.
engine::Node* GameScene::getIngotButton() {
    if (!Ingot_btn) Ingot_btn = findHudChild("goldBtn");
    return Ingot_btn;
}

// The position is in baseLayer coordinates. An amount below 1 shows nothing and leaves the counter
// unrolled. The gold itself is not changed here; this is only the show.
void GameScene::soldierTreasure(engine::Vec2 position, int amount, bool big) {
    engine::Node* button = getIngotButton();
    if (!button || !hud->getRoot() || !baseLayer || amount < 1) return;
    engine::Node* icon = findHudChild("icon", button);
    engine::Node* target = icon ? icon : button;
    const engine::Size size = target->getContentSize();
    // The ingots become children of the HUD's root, so both ends of the flight are taken through
    // world space into its coordinates.
    const engine::Vec2 to = hud->getRoot()->convertToNodeSpace(
        target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    const engine::Vec2 from = hud->getRoot()->convertToNodeSpace(baseLayer->convertToWorldSpace(position));
    // The amount only sets how many ingots fly, up to a cap: 3 gives two small ones, or three when
    // big is set.
    const int n = std::min(amount, big ? 4 : 2);
    for (int i = 0; i < n; ++i) {
        engine::Sprite* ingot = engine::Sprite::create("bossProp/ingots.png");
        // An empty sprite stands in for a picture that fails to load, so the flight still runs and
        // the counter still rolls.
        if (!ingot) ingot = engine::Sprite::create();
        ingot->setPosition(from);
        ingot->setOpacity(0);
        hud->getRoot()->addChild(ingot);
        const bool first = i == 0;
        // Each ingot starts 0.1 s after the one before, fades in for 0.2 s and flies. The spawn
        // lasts as long as its longest part, 0.3 s, so the first ingot reaches the callback after
        // 0.5 s.
        ingot->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f * static_cast<float>(i)), engine::FadeIn::create(0.2f),
             engine::Spawn::create(engine::MoveTo::create(0.2f, to), engine::ScaleTo::create(0.3f, 0.2f),
                                   engine::FadeOut::create(0.25f)),
             engine::CallFunc::create([this, first] {
                 // One roll of the counter covers the whole group.
                 if (first) IngotAnimation();
             }),
             engine::RemoveSelf::create()}));
    }
}

// Rolls the counter from the number on screen to the profile's gold, so it serves for gold gained
// as well as gold spent. The gold must already be changed when this is called.
void GameScene::IngotAnimation() {
    engine::Node* button = getIngotButton();
    if (!button) return;
    // The cast gives null if the child is missing or is not a bitmap-font text; then only the icon
    // shakes.
    auto* text = dynamic_cast<engine::ui::TextBMFont*>(findHudChild("txt", button));
    engine::Node* icon = findHudChild("icon", button);
    PlayerInfo* p = GM::profile();
    const int gold = p ? p->getGold() : 0;
    if (text) {
        // From 100000 on the counter shows the fixed text, at a smaller scale because it is
        // longer. A roll still running is stopped first, or it would write over that text.
        if (gold > 99999) {
            text->stopAllActions();
            text->setString(kOverflowText);
            text->setScale(0.54f);
        } else {
            int shown = std::atoi(text->getString().c_str());
            // Coming back under the cap restores the normal scale and rolls from 99999: a drop
            // from 120000 to 90000 is shown as 99999 to 90000.
            if (text->getString() == kOverflowText) {
                text->setScale(0.6f);
                shown = 99999;
            }
            UINumberTextAction::animationToNumber(text, shown, gold);
        }
    }
    if (icon) icon->runAction(iconShake());
}

// Red for half a second, three times, with half a second of white between, 2.5 s in all. Battles
// without a time limit skip it.
void GameScene::startBlinkAnimation() {
    PlayerInfo* p = GM::profile();
    if (!p || p->battleTimeLimit <= 0.f) return;
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(engine::CallFunc::create([this] {
            if (hud->getTimeLabel()) hud->getTimeLabel()->setColor(engine::Color3B::RED);
            SoundManager::sharedManager()->play(25);
        }));
        steps.push_back(engine::DelayTime::create(0.5f));
        steps.push_back(engine::CallFunc::create([this] {
            if (hud->getTimeLabel()) hud->getTimeLabel()->setColor(engine::Color3B::WHITE);
        }));
        // No pause follows the last blink, since the label is already white again.
        if (i < 2) steps.push_back(engine::DelayTime::create(0.5f));
    }
    runAction(engine::Sequence::create(steps));
}

// Shows a bubble over the soldier with figures and dots appearing one by one, then shrinks it
// towards the clock. Only when it arrives does the soldier flee.
void GameScene::showAskForSupportAnim(MatchstickPlayer* soldier) {
    if (!soldier) return;
    SoundManager::sharedManager()->play(32);
    engine::Node* bubble = engine::Node::create();
    addChild(bubble, kBubbleZ);
    engine::Sprite* bg = engine::Sprite::create("rolePlanBg.png");
    if (!bg) bg = engine::Sprite::create();
    bubble->addChild(bg);
    // The point is worked out in the soldier's own layer, a little to the right and 2.2 body
    // heights up, then turned into world space because the bubble hangs on the scene.
    const engine::Vec2 above =
        soldier->getPosition() + engine::Vec2(0.3f * bg->getContentSize().width, 2.2f * soldier->bodyHeight);
    bubble->setPosition(baseLayer ? baseLayer->convertToWorldSpace(above) : above);
    // Kept outside the loop because the dots are placed after the last figure by its width.
    float w = 0.f;
    for (int j = 1; j <= 5; ++j) {
        engine::Sprite* role = engine::Sprite::create("rolePlanAskForSupportRole.png");
        if (!role) role = engine::Sprite::create();
        w = role->getContentSize().width;
        // The figures stand side by side from -125: with a width of 40 they are at -125, -85, -45,
        // -5 and 35.
        role->setPosition(engine::Vec2(w * static_cast<float>(j - 1) - 125.f, 20.f));
        role->setVisible(false);
        bubble->addChild(role);
        role->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f * static_cast<float>(j)),
                                                 engine::Show::create()));
    }
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* dot = engine::Sprite::create("rolePlanAskForSupportDot.png");
        if (!dot) dot = engine::Sprite::create();
        const float d = dot->getContentSize().width;
        // The dots go on where the figures end, 75 for a width of 40, spaced three dot widths
        // apart. They appear at 0.6, 0.7 and 0.8 s, after the fifth figure at 0.5 s.
        dot->setPosition(engine::Vec2(5.f * w - 125.f + 3.f * d * static_cast<float>(k), 20.f));
        dot->setVisible(false);
        bubble->addChild(dot);
        dot->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f * static_cast<float>(k + 6)),
                                                engine::Show::create()));
    }
    // Without a clock label the target keeps its default value, and the bubble still flies and
    // sets the soldier fleeing.
    engine::Vec2 target;
    if (hud->getTimeLabel() && hud->getTimeLabel()->getParent())
        target = hud->getTimeLabel()->getParent()->convertToWorldSpace(hud->getTimeLabel()->getPosition());
    // The soldier may leave the battle during the 2.8 s before the last callback, so a counted
    // reference keeps him valid for it.
    engine::RefPtr<MatchstickPlayer> runner(soldier);
    bubble->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.8f), engine::CallFunc::create([bubble] {
             // Each child gets its own fade, one second long, to match the flight that starts at
             // the same moment.
             for (engine::Node* child : bubble->getChildren())
                 child->runAction(engine::FadeOut::create(1.f));
         }),
         engine::Spawn::create(engine::MoveTo::create(1.f, target), engine::ScaleTo::create(1.f, 0.2f)),
         engine::CallFunc::create([runner] { runner->fleeFromBattle(); }), engine::RemoveSelf::create()}));
}

namespace {
// The level the rewards are worked out for: "bossLevel", plus the enemy bonus of an ordinary level.
int rewardLevel() {
    // Without a profile or a current level the result is 0, which makes both reward formulas come
    // to 0. With a bossLevel of 10 and an enemy bonus of 2 an ordinary level counts as 12, a
    // special one as 10.
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (!level) return 0;
    int l = level->bossLevel;
    if (!level->isSpecial) l += p->getCurBattleEnemyBonusRoleLevel();
    return l;
}
} // namespace

float GameScene::mainRoleHpShare() const {
    if (!mainRole) return 0.f;
    const int maxHp = static_cast<int>(mainRole->getMaxHP());
    return maxHp != 0 ? static_cast<float>(static_cast<int>(mainRole->getCurHP()) / maxHp) : 0.f;
}

// A base of 100 per level, a tenth of it for each HeadATKCount, and a bonus. At level 12 with
// three counts and a finish inside 180 s that is 1200 + 360 + 120 = 1680; a player above level 12
// gets a bonus of 12 instead, 1572 in all.
int GameScene::calculateCoins() {
    PlayerInfo* p = GM::profile();
    const int l = rewardLevel();
    const float base = 100.f * static_cast<float>(l);
    const float f = std::trunc(base * 0.1f);
    const float q = mainRoleHpShare();
    // Positive while the battle has lasted less than three minutes; at exactly 180 s it is 0 and
    // the slower bonus applies.
    const float t = (180.f - battleClock) / 180.f;
    float bonus = 0.f;
    if (p && p->getLevel() > l)
        bonus = t > 0.f ? base * 0.01f : (q > 0.5f ? 0.15f * base : 0.075f * base) * 0.1f;
    else
        bonus = t > 0.f ? f : (q > 0.25f ? 0.15f * base : 0.075f * base);
    return static_cast<int>(base + static_cast<float>(HeadATKCount) * f + bonus);
}

// Built like calculateCoins on half the base, but the battle's length plays no part. Level 12 with
// three counts gives 600 + 180 before the bonus.
int GameScene::calculateExp() {
    PlayerInfo* p = GM::profile();
    const int l = rewardLevel();
    const float base = 50.f * static_cast<float>(l);
    const float f = std::trunc(base * 0.1f);
    const float q = mainRoleHpShare();
    float bonus = 0.f;
    if (p && p->getLevel() > l)
        bonus = q > 0.5f ? base * 0.02f : base * 0.01f;
    else
        bonus = q > 0.25f ? base * 0.2f : f;
    return static_cast<int>(base + static_cast<float>(HeadATKCount) * f + bonus);
}

// The path is in absolute coordinates worked out from start, so the node should stand there when
// the action begins. The angle is in degrees.
engine::ActionInterval* GameScene::createParabola(bool flip, float duration, engine::Vec2 start,
                                                  engine::Vec2 end, float height, float angle) {
    const float c = std::cos(angle * 3.14159f / 180.f);
    const float h = start.y + height;
    engine::BezierConfig path;
    if (!flip) {
        // From (0, 0) to (400, 0) with height 100 and angle 60 the cosine is 0.5, and the control
        // points are (100, 150) and (200, 200).
        const float dx = end.x - start.x;
        path.controlPoint_1 = engine::Vec2(start.x + dx / 4.f, h + c * dx / 4.f);
        path.controlPoint_2 = engine::Vec2(start.x + dx / 2.f, h + c * dx / 2.f);
    } else {
        // For flights to the left the distance is measured the other way round, so it stays
        // positive and still lifts the control points. From 400 to 0 the example above mirrors to
        // (300, 150) and (200, 200).
        const float dx = start.x - end.x;
        path.controlPoint_1 = engine::Vec2(end.x + 3.f * dx / 4.f, h + c * dx / 4.f);
        path.controlPoint_2 = engine::Vec2(end.x + dx / 2.f, h + c * dx / 2.f);
    }
    path.endPosition = end;
    return engine::EaseIn::create(engine::BezierTo::create(duration, path), 0.2f);
}
