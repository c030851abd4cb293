/*
 * Fills the battle's on-screen display: the two fighters' bars, the experience bar, the clock, the
 * floor text and the counter of enemies still to come. load must run first, because findChild
 * searches below its root and the bars are looked up by name on each update. The counter lives
 * apart from that tree, beside the pause button: showRoleCount builds it, updateRoleCountLabels
 * refreshes it and removeRoleCount takes it down. Missing nodes are skipped, so a partial layout
 * still works.
 */
#include "battle/BattleHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {
// Inclusive: the warning sound and blink begin when the clock reads 01:00.
constexpr int kLastSeconds = 60;
} // namespace

void BattleHud::load(float height) {
    root = engine::CSLoader::createNode(GameScene::kHudLayout);
    if (!root) root = engine::Node::create(); // a battle without its layout still runs, bare
    // Anchored at its top left corner and placed at the given height, the layout hangs down from
    // the top edge.
    root->setAnchorPoint(engine::Vec2(0.f, 1.f));
    root->setPosition(engine::Vec2(0.f, height));
}

engine::Node* BattleHud::findChild(const std::string& name, engine::Node* parent) const {
    // A null parent means the whole display, so a caller wanting one subtree must check its node
    // first. The search goes depth first, and of several nodes with one name the first met wins.
    engine::Node* from = parent ? parent : root;
    if (!from) return nullptr;
    for (engine::Node* child : from->getChildren()) {
        if (child->getName() == name) return child;
        if (engine::Node* found = findChild(name, child)) return found;
    }
    return nullptr;
}

void BattleHud::removeRoleCount() {
    if (!roleCountSprite) return;
    roleCountSprite->removeFromParent();
    roleCountSprite = nullptr;
    // Both labels are children of the sprite and leave with it. Null here is also what makes
    // updateRoleCountLabels do nothing until showRoleCount runs again.
    roleCountdownLabel = roleCountNumLabel = nullptr;
}

void BattleHud::updateBar(const std::string& barName, float hp, float maxHp, float power, float maxPower,
                          MatchstickPlayer* fighter, bool show, bool fast, bool decided) {
    engine::Node* bar = findChild(barName);
    if (!bar) return;
    const bool left = barName == "leftBar";
    // Another name returns before anything is touched, so below this point "not left" means the
    // right bar.
    if (!left && barName != "rightBar") return;
    bar->setVisible(show);
    // A hidden bar returns before the save below, so no HP reaches the profile through it.
    if (!show) return;
    // Only a real fighter's HP reaches the profile: the empty bar of a duel's entrance (HP 0 of 10, no
    // fighter) would otherwise be saved as the player's HP if the app went to the background then.
    if (left && fighter)
        if (PlayerInfo* p = GM::profile()) p->saveCurrentHP(hp, maxHp);

    auto* front = dynamic_cast<engine::ui::LoadingBar*>(findChild("hpBar", bar));
    auto* trailing = dynamic_cast<engine::ui::LoadingBar*>(findChild("hpBarColor", bar));
    // Percent, as the loading bars expect: 30 of 120 HP gives 25. A maximum of zero gives an empty
    // bar instead of a division by zero.
    const float g = maxHp > 0.f ? hp * 100.f / maxHp : 0.f;
    if (front && trailing) {
        // The trailing bar shows the HP just lost: it runs down after a blow (faster for a fast bar) and
        // jumps up with a rise; once the battle is decided it keeps up at once.
        const float was = trailing->getPercent();
        float h = g;
        if (std::fabs(was - g) > 0.001f) {
            trailing->setOpacity(100);
            // The step is per call, not per second. Falling from 80 to 50, the trailing bar goes
            // to 79.5, or 78 when fast; the max stops it at the real value.
            if (!decided && g < was) h = std::max(std::min(g, 100.f), was - (fast ? 2.f : 0.5f));
        }
        trailing->setPercent(h);
        front->setPercent(g);
        if (engine::Node* particle = findChild("par", front)) {
            const float width = trailing->getContentSize().width;
            // The particle rides the trailing bar's moving end, and the right bar is mirrored: at
            // 25 percent of a 400 wide bar it sits at 100 on the left side and 300 on the right.
            particle->setPositionX((left ? h / 100.f : 1.f - h / 100.f) * width);
        }
    } else if (front) {
        front->setPercent(g);
    }

    // Without a fighter the bar made visible above is hidden again, but its percentages are
    // already set.
    if (!fighter) {
        bar->setVisible(false);
        return;
    }
    if (engine::Node* powerView = findChild("power", bar)) powerView->setVisible(true);
    if (auto* powerBar = dynamic_cast<engine::ui::LoadingBar*>(findChild("bar", bar)))
        powerBar->setPercent(maxPower > 0.f ? power / maxPower * 100.f : 0.f);
}

void BattleHud::updateClockAndFloor(float battleClock, engine::Node& blinkHost) {
    PlayerInfo* p = GM::profile();
    if (expProgressBar && p) {
        const int needed = p->getLevelUpExpForDisplay();
        expProgressBar->setPercentage(needed > 0 ? 100.f * static_cast<float>(p->getExpForDisplay()) / needed
                                                 : 0.f);
    }
    const bool timed = p && p->battleTimeLimit > 0.f;
    const float shown = timed ? p->timeLimitLeftTime : battleClock;
    // The fraction is dropped and a clock past its end stays at 0: 125.9 shows as 02:05.
    const int seconds = std::max(0, static_cast<int>(shown));
    if (timeLabel) {
        timeLabel->setVisible(timed);
        if (floorLabel) {
            floorLabel->setFontSize(timed ? 36.f : 56.f);
            floorLabel->setPositionY(timed ? 1050.f : 1125.f);
        }
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d", seconds / 60, seconds % 60);
        timeLabel->setString(clock);
        // Nothing is compared with the previous text here, so each call within the last minute
        // plays a sound and starts another blink: red after half a second, white again half a
        // second later. The caller's pace sets the rhythm.
        if (timed && seconds <= kLastSeconds) {
            SoundManager::sharedManager()->play(seconds == 0 ? 26 : 25);
            engine::ui::TextBMFont* label = timeLabel;
            blinkHost.runAction(engine::Sequence::create(
                engine::DelayTime::create(0.5f),
                engine::CallFunc::create([label] { label->setColor(engine::Color3B(255, 0, 0)); }),
                engine::DelayTime::create(0.5f),
                engine::CallFunc::create([label] { label->setColor(engine::Color3B(255, 255, 255)); })));
        }
    }
    BattleLevelInfo* level = currentBattleLevel();
    if (!floorLabel || !level) return;
    char text[128];
    if (level->isPkLevel) {
        // The opponent as the level read it from the received description (whose level field is "level"):
        // a missing entry reads as empty.
        static const std::string kNone;
        // Returns a reference, so the empty fallback must be static to outlive the call. Using
        // find leaves the level's map unchanged when a key is missing.
        auto entry = [level](const char* key) -> const std::string& {
            const auto it = level->pkRoleData.find(key);
            return it == level->pkRoleData.end() ? kNone : it->second;
        };
        const std::string& name = entry("name");
        const std::string& levText = entry("lev");
        std::snprintf(text, sizeof text, "%s : LV.%s", name.c_str(), levText.c_str());
    } else {
        // A loop level takes its number from the profile, or 1 without one; other levels carry
        // their own.
        const int floor = level->isLoopLevel ? (p ? p->curFloor : 1) : static_cast<int>(level->battleOrder);
        // The translated text is itself the format, so a translation has to keep exactly one
        // integer placeholder.
        std::snprintf(text, sizeof text, GM::Local::localString("第%d层").c_str(), floor);
    }
    floorLabel->setString(text);
}

void BattleHud::showRoleCount(int drawOrder) {
    // Calling this again replaces the counter instead of stacking a second one.
    if (roleCountSprite) roleCountSprite->removeFromParent();
    roleCountSprite = engine::Sprite::create("rolePlanAskForSupportRole.png");
    // An empty sprite stands in for a missing image, so the labels below still have a parent, laid
    // out from size zero.
    if (!roleCountSprite) roleCountSprite = engine::Sprite::create();
    roleCountdownLabel = roleCountNumLabel = nullptr;
    if (pauseBtn && pauseBtn->getParent()) {
        pauseBtn->getParent()->addChild(roleCountSprite, drawOrder);
        // The sprite is a sibling of the pause button, so both positions share one coordinate
        // space: 50 to its left and 160 below.
        roleCountSprite->setPosition(pauseBtn->getPosition() + engine::Vec2(-50.f, -160.f));
    }
    BattleLevelInfo* level = currentBattleLevel();
    const engine::Size size = roleCountSprite->getContentSize();
    char text[32];
    std::snprintf(text, sizeof text, "00:%02d", level ? static_cast<int>(level->byTimeSpawnCountdown) : 0);
    roleCountdownLabel = engine::Label::createWithBMFont("res/font/digitFont.fnt", text);
    float countdownWidth = 0.f;
    if (roleCountdownLabel) {
        roleCountdownLabel->setColor(engine::Color3B(0, 0, 0));
        roleCountdownLabel->setScale(0.6f);
        countdownWidth = roleCountdownLabel->getContentSize().width;
        // Two rows in the sprite's own coordinates, the countdown above and "×" with the number
        // below. For a sprite 100 wide and a countdown 80 wide, their x values are 110, 80 and
        // 130.
        roleCountdownLabel->setPosition(
            engine::Vec2(size.width + countdownWidth - 70.f, size.height * 0.5f + 25.f));
        roleCountSprite->addChild(roleCountdownLabel);
    }
    engine::Label* times = engine::Label::createWithSystemFont("×", GM::Local::gameFont(), 50);
    if (times) {
        times->setTextColor(engine::Color4B(0, 0, 0, 255));
        times->setPosition(engine::Vec2(size.width + countdownWidth - 100.f, size.height * 0.5f - 22.f));
        roleCountSprite->addChild(times);
    }
    std::snprintf(text, sizeof text, "%d", level ? level->getEnemiesToAddNum() : 0);
    roleCountNumLabel = engine::Label::createWithBMFont("res/font/digitFont.fnt", text);
    if (roleCountNumLabel) {
        roleCountNumLabel->setColor(engine::Color3B(0, 0, 0));
        roleCountNumLabel->setPosition(
            engine::Vec2(size.width + countdownWidth - 50.f, size.height * 0.5f - 22.f));
        roleCountSprite->addChild(roleCountNumLabel);
    }
}

void BattleHud::updateRoleCountLabels() {
    BattleLevelInfo* level = currentBattleLevel();
    if (!roleCountdownLabel || !level) return;
    char text[32];
    const int countdown = static_cast<int>(level->byTimeSpawnCountdown);
    std::snprintf(text, sizeof text, "00:%02d", countdown);
    // The shown text serves as memory of the last value: the sound plays once when the whole
    // second changes, however often this is called.
    if (roleCountdownLabel->getString() != text) {
        SoundManager::sharedManager()->play(countdown == 0 ? 26 : 25);
        roleCountdownLabel->setString(text);
    }
    if (!roleCountNumLabel) return;
    std::snprintf(text, sizeof text, "%d", level->getEnemiesToAddNum());
    if (roleCountNumLabel->getString() != text) {
        engine::Label* label = roleCountNumLabel;
        // A changed number turns red and goes back to black after half a second. Storing the new
        // text below keeps the next call from starting the flash again.
        label->setColor(engine::Color3B(255, 0, 0));
        label->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([label] { label->setColor(engine::Color3B(0, 0, 0)); })));
        label->setString(text);
    }
}
