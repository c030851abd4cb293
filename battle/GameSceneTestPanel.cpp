// The developer panel over the HUD (test mode, test skill, game speed, an extra soldier, the computer
// fighters' pause, the control mode) and the gesture hint of practice levels.
#include <algorithm>
#include <cstdio>

#include "battle/BattleHud.h"
#include "battle/GameScene.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace {

using Touch = engine::ui::Widget::TouchEventType;

constexpr const char* kLayoutFile = "ui/battleUI/DebugUI.csb";
constexpr const char* kButtonImage = "Default/Button_Normal.png";
// The caption tells what the next press will do: while test mode is on, the button offers to turn
// it off.
constexpr const char* kTestModeOn = "关闭测试模式";
constexpr const char* kTestModeOff = "开启测试模式";
constexpr const char* kLoseTitle = "失败";
constexpr float kSpeeds[] = {0.1f, 0.5f, 1.f, 1.5f};
// The four speeds above all lie below this cap, so it has no effect on them.
constexpr float kMaxSpeed = 3.f;
constexpr float kSoldierOffset = 100.f;
constexpr float kSoldierHP = 10.f;
constexpr float kPrecisionFactor = 30.f;
constexpr int kPracticeHintZ = 124;

// The side of the next added soldier alternates for the life of the process.
bool nextSoldierOnRight = true;

bool isPracticeLevel() {
    BattleLevelInfo* level = currentBattleLevel();
    return level && level->battleMode == "practice";
}

// Searches depth first and does not test the root itself. A null root gives null, which lets
// callers pass a debugView that was not loaded.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (engine::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

// Saved at once, so the chosen skill outlives the battle. Without a profile nothing happens.
void saveProfileTestSkill(int index) {
    if (PlayerInfo* p = GM::profile()) {
        p->lastTestSkillIndex = index;
        p->saveJsonData();
    }
}

} // namespace

// Builds the panel and connects its buttons. A missing layout or button is tolerated: the lookups
// return null and the step for that control is skipped.
void GameScene::addTestUI() {
    if (hud->getRoot()) {
        if (engine::Node* panel = engine::CSLoader::createNode(kLayoutFile)) {
            // Anchored by its top left corner and placed at the root's height, the panel hangs
            // from the upper edge whatever the screen's height.
            panel->setAnchorPoint(engine::Vec2(0.f, 1.f));
            panel->setIgnoreAnchorPointForPosition(false);
            panel->setPosition(0.f, hud->getRoot()->getContentSize().height);
            hud->getRoot()->addChild(panel);
            debugView = panel->getChildByName("debugView");
        }
    }
    if (auto* candidate = dynamic_cast<engine::ui::Text*>(findNamed(debugView, "candidateSkillLabel")))
        candidate->setTextColor(engine::Color4B(255, 255, 0, 255));

    // Returns null for a button the layout lacks, so the callers that go on to set a caption test
    // the result first.
    auto wire = [this](const char* name, engine::ui::Widget::TouchCallback callback) {
        auto* button = dynamic_cast<engine::ui::Button*>(findNamed(debugView, name));
        if (!button) return static_cast<engine::ui::Button*>(nullptr);
        button->loadTextureNormal(kButtonImage);
        button->addTouchEventListener(std::move(callback));
        return button;
    };
    using namespace std::placeholders;
    const bool testMode = GM::GameManager::sharedManager()->m_bTestMode;
    if (engine::ui::Button* b = wire("testModeBtn", std::bind(&GameScene::testModeBtnCallbak, this, _1, _2)))
        b->setTitleText(testMode ? kTestModeOn : kTestModeOff);
    if (engine::ui::Button* win = wire("winBtn", std::bind(&GameScene::winBtnCallbak, this, _1, _2))) {
        // The lose button is a copy of the win button, which gives it the same look. Name, place,
        // caption and listener are then replaced.
        if (auto* lose = dynamic_cast<engine::ui::Button*>(win->clone())) {
            lose->setName("loseBtn");
            lose->setPosition(win->getPosition() + engine::Vec2(200.f, 0.f));
            lose->setTitleText(kLoseTitle);
            lose->addTouchEventListener([this](engine::Ref*, Touch type) {
                if (type == Touch::ENDED) battleLose();
            });
            // debugView cannot be null here, because the win button was found beneath it.
            debugView->addChild(lose);
        }
    }
    wire("nextSkillBtn", std::bind(&GameScene::nextSkillBtnCallbak, this, _1, _2));
    wire("resetSkillBtn", std::bind(&GameScene::resetSkillBtnCallbak, this, _1, _2));
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "speedBtn%d", i + 1);
        // A copy for the lambda, which runs long after the loop is over. The third button,
        // speedBtn3, gets 1.0.
        const float speed = kSpeeds[i];
        wire(name,
             [this, speed](engine::Ref* sender, Touch type) { gameSpeedBtnCallbak(sender, type, speed); });
    }
    wire("addRoleBtn", std::bind(&GameScene::addRoleBtnCallbak, this, _1, _2));
    wire("roleAISwitchBtn", std::bind(&GameScene::roleAISwitchBtnCallbak, this, _1, _2));
    wire("weaponSwitchBtn", std::bind(&GameScene::weaponSwitchBtnCallbak, this, _1, _2));
    wire("addSkillPrecisionBtn",
         [this](engine::Ref* sender, Touch type) { changeSkillPrecisionBtnCallbak(sender, type, true); });
    wire("subSkillPrecisionBtn",
         [this](engine::Ref* sender, Touch type) { changeSkillPrecisionBtnCallbak(sender, type, false); });

    speedLabel = dynamic_cast<engine::ui::Text*>(findNamed(debugView, "speedLabel"));
    curTestSkillLabel = dynamic_cast<engine::ui::Text*>(findNamed(debugView, "curTestSkillLabel"));
    curSoldierSkillPrecisionLabel =
        dynamic_cast<engine::ui::Text*>(findNamed(debugView, "curSoldierSkillPrecisionLabel"));

    // Created along with the panel but used by practice levels; updatePracticeSkillOpHintSprite
    // decides whether it is seen.
    practiceOpHint = addOneOpHintWithOpInfo(OpInfoStruct::forTouch(), kPracticeHintZ, true);
    if (opHintNode) opHintNode->setVisible(false);
    // The panel starts hidden, and the profile's debug flag is reset to match.
    if (debugView) debugView->setVisible(false);
    if (PlayerInfo* p = GM::profile()) p->isDebugMode = false;
    if (mainRole) {
        updateCurSkillLabel();
        updateCurSkillPrecisionLabel();
    }
}

void GameScene::testModeBtnCallbak(engine::Ref* sender, Touch type) {
    // One press sends several touch events. Acting on the release alone keeps a single press from
    // switching the mode more than once.
    if (type != Touch::ENDED) return;
    GM::GameManager* man = GM::GameManager::sharedManager();
    man->m_bTestMode = !man->m_bTestMode;
    updateCurSkillLabel();
    if (auto* button = dynamic_cast<engine::ui::Button*>(sender))
        button->setTitleText(man->m_bTestMode ? kTestModeOn : kTestModeOff);
}

void GameScene::nextSkillBtnCallbak(engine::Ref*, Touch type) {
    if (type != Touch::ENDED || !mainRole) return;
    const int count = static_cast<int>(mainRole->attackSkillIds.size());
    int index = mainRole->testSkillIndex + 1;
    // Wraps to the start: with three skills the index runs 0, 1, 2, 0. With none it stays at 0,
    // and the label code copes with that.
    if (index >= count) index = 0;
    mainRole->testSkillIndex = index;
    saveProfileTestSkill(index);
    updateCurSkillLabel();
}

void GameScene::resetSkillBtnCallbak(engine::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    if (mainRole) mainRole->testSkillIndex = 0;
    // The saved index is reset even when there is no fighter to reset.
    saveProfileTestSkill(0);
    updateCurSkillLabel();
}

void GameScene::gameSpeedBtnCallbak(engine::Ref*, Touch type, float speed) {
    if (type != Touch::ENDED) return;
    setGameSpeed(std::min(speed, kMaxSpeed));
    // Takes effect at once, replacing the scale of a slow phase that may be running. The stored
    // speed is also what the knockout effect takes its fraction from.
    engine::Director::getInstance()->getScheduler()->setTimeScale(getGameSpeed());
    if (speedLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(getGameSpeed()));
        speedLabel->setString(text);
    }
}

void GameScene::addRoleBtnCallbak(engine::Ref*, Touch type) {
    if (type != Touch::ENDED || !mainRole) return;
    MatchstickPlayer* soldier =
        MatchstickPlayer::createRoleWithConfig(this, true, "", "role_soldier_0001", 1, 2, false, false);
    if (!soldier) return;
    soldier->setCurHP(kSoldierHP);
    // Raised after the soldier has been created, so a failed creation does not leave an enemy in
    // the count that is not there.
    if (BattleLevelInfo* level = currentBattleLevel()) level->enemiesOnFieldNum += 1;
    // With the player at 500 the first soldier appears at 600 and the next at 400. The side
    // changes just when a soldier was really made.
    const float x = mainRole->getPositionX() + (nextSoldierOnRight ? kSoldierOffset : -kSoldierOffset);
    nextSoldierOnRight = !nextSoldierOnRight;
    addOnePlayer(soldier, engine::Vec2(x, GM::RolesPosY), false);
}

void GameScene::roleAISwitchBtnCallbak(engine::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    GM::GameManager* man = GM::GameManager::sharedManager();
    man->m_bAIPaused = !man->m_bAIPaused;
}

void GameScene::weaponSwitchBtnCallbak(engine::Ref*, Touch type) {
    if (type != Touch::ENDED) return;
    // Switches who picks the skills: in automatic mode PlayerUpdate chooses them and
    // dealWithOpInfo turns gestures away. The choice is saved with the profile.
    GM::AtkMode = GM::AtkMode == GM::HandleModeManual ? GM::HandleModeAuto : GM::HandleModeManual;
    if (PlayerInfo* p = GM::profile()) {
        p->atkMode = GM::AtkMode;
        p->saveJsonData();
    }
}

// Both buttons raise the factor: the panel only needs a fighter that hits hard.
void GameScene::changeSkillPrecisionBtnCallbak(engine::Ref*, Touch type, bool) {
    if (type != Touch::ENDED || !mainRole) return;
    // The presses multiply: starting from 1, three of them give 30, 900 and 27000. Nothing in the
    // panel lowers it again.
    mainRole->attackFactor *= kPrecisionFactor;
}

void GameScene::updateCurSkillLabel() {
    if (curTestSkillLabel && mainRole) {
        const int index = mainRole->testSkillIndex;
        // A fighter without attack skills (or an index past them) shows an empty label.
        std::string text;
        if (index >= 0 && index < static_cast<int>(mainRole->attackSkillIds.size())) {
            const std::string& id = mainRole->attackSkillIds[static_cast<std::size_t>(index)];
            text = id + "\n" + GM::GameManager::sharedManager()->chName(id);
        }
        curTestSkillLabel->setString(text);
        curTestSkillLabel->setColor(engine::Color3B::RED);
    }
    // Refreshed even when the label itself is missing, since the practice hint does not depend on
    // the panel's layout.
    if (isPracticeLevel()) updatePracticeSkillOpHintSprite();
}

void GameScene::updateCurSkillPrecisionLabel() {
    PlayerInfo* p = GM::profile();
    if (!curSoldierSkillPrecisionLabel || !p) return;
    char text[96];
    // Bounded by the buffer: text that would not fit is cut off, not written past the end.
    std::snprintf(text, sizeof text, "curTrainingSkill Index:%d/%d times:%d loop:%d", p->curTrainSkillIndex,
                  p->trainSkillNum, p->trainSkillTimes, p->trainSkillLoopTime);
    curSoldierSkillPrecisionLabel->setString(text);
}

void GameScene::updatePracticeSkillOpHintSprite() {
    if (!practiceOpHint) return;
    // Set on each refresh, before a skill is looked for, so the hint disappears outside practice
    // levels whatever the fighter is doing.
    practiceOpHint->setVisible(isPracticeLevel());
    // Without a practice skill the hint keeps its last gesture.
    SkillInfo* skill = nullptr;
    if (mainRole && mainRole->curPracticeSkill)
        skill = mainRole->getOneSkillInfoWithSkillId(mainRole->curPracticeSkill->name);
    if (skill) {
        // Gestures are described for a fighter facing right, so the hint is flipped for one facing
        // left.
        const bool mirrored = mainRole->getdirection() == MatchstickPlayer::DirectionLeft;
        updateOneOpHintWithOpInfo(practiceOpHint, skill->getStandardOpInfo(), true, mirrored,
                                  practiceSkillRequested);
    }
    // A request lasts for one refresh and is used up even if no skill was found. Practice levels
    // refresh in update, so it does not wait for a later skill.
    practiceSkillRequested = false;
}
