// The battle HUD as the battle's start sets it up, and the duel icon rows.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/BattleHud.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForAtk.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/OpInfoStruct.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "core/UMeng.h"
#include "engine/GLProgramState.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {
// Binds the named widgets of the battle layout to hud, attaches their touch handlers, and builds
// the extra overlay nodes and duel icon rows. initBattleUI has to run first, because
// loadFellowPlayers clones the kungfu icon it binds and then calls refreshBossDuelPlayers for the
// opposing row. Health bars take another path: drawHpBar reads a fighter's values, and
// updateTheHpBar passes them to hud together with battleDecided. The getters and setters at the
// end forward to hud, which must exist before anything here is called.
constexpr int kHintZ = 138;
constexpr int kSlideArrowZ = 129;
constexpr int kOpHintZ = 135;
constexpr float kDuelIconWidth = 116.f, kDuelIconHeight = 119.f;
// The step is measured between icon centres, so icons 116 wide leave a gap of 30 between
// neighbours.
constexpr float kDuelIconStep = 146.f, kDuelIconY = 947.f;

// Without a current level the mode is empty, so it equals none of the mode names tested below.
std::string battleMode() {
    BattleLevelInfo* level = currentBattleLevel();
    return level ? level->battleMode : std::string();
}
} // namespace

// Children are looked up by name and may be missing, so most blocks test their widget first. The
// order matters in places: the throw button is placed relative to the pause button, which must
// therefore be bound earlier.
void GameScene::initBattleUI() {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = currentBattleLevel();
    SoundManager::sharedManager()->playBGM(0.5f);
    // The upload's result is ignored, and the setup goes on without waiting for it.
    if (p) NetWork::sharedInstance()->upData(p->getPVPData(), [](bool, Json::Value) {});

    if (engine::Node* goldBtn = findHudChild("goldBtn")) {
        // The search starts at goldBtn because the pause button has a child called "txt" as well.
        hud->setGoldLabel(dynamic_cast<engine::ui::TextBMFont*>(findHudChild("txt", goldBtn)));
        const int gold = p ? p->getGold() : 0;
        if (hud->getGoldLabel()) {
            // 99999 is shown in full, while 100000 becomes "99999+", one character longer and so
            // drawn at the smaller scale.
            hud->getGoldLabel()->setString(gold < 100000 ? std::to_string(gold) : std::string("99999+"));
            hud->getGoldLabel()->setScale(gold < 100000 ? 0.6f : 0.54f);
        }
    }
    hud->setKungfuIcon(dynamic_cast<engine::ui::ImageView*>(findHudChild("kungfuIcon")));
    if (hud->getKungfuIcon() && p && p->usingSkillBook)
        hud->getKungfuIcon()->loadTexture(p->usingSkillBook->getIconFile(false));
    hud->setTimeLabel(dynamic_cast<engine::ui::TextBMFont*>(findHudChild("timeLabel")));
    if (auto* floorLabel = dynamic_cast<engine::ui::Text*>(findHudChild("floorLabel"))) {
        if (level && level->isPkLevel) {
            floorLabel->setFontName("Helvetica");
            GM::UMeng::event("PKall", "进入PK战斗场景");
        } else {
            floorLabel->setFontName(GM::Local::gameFont());
        }
        hud->setFloorLabel(floorLabel);
        // This also applies when there is no level, since the empty mode differs from
        // "timeLimited".
        if (battleMode() != "timeLimited") {
            hud->getFloorLabel()->setFontSize(56);
            hud->getFloorLabel()->setPositionY(1125.f);
        }
    }
    if (auto* debug = dynamic_cast<engine::ui::Widget*>(findHudChild("debug"))) {
        debug->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            debugBtnCallbak(sender, type);
        });
        debug->setVisible(false);
    }

    // Looked up like every other child: a layout without it gives a battle without a pause button.
    hud->setPauseBtn(dynamic_cast<engine::ui::Widget*>(findHudChild("pauseBtn")));
    if (hud->getPauseBtn()) {
        if (auto* txt = dynamic_cast<engine::ui::Text*>(findHudChild("txt", hud->getPauseBtn()))) {
            txt->setFontName("Helvetica-Bold");
            txt->setString(GM::Local::localString(txt->getString()));
        }
        // The handler captures the scene, so the button must not deliver touches after the scene
        // is gone.
        hud->getPauseBtn()->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                PlayerInfo* pi = GM::profile();
                // While the battle tutorial is unfinished the button does nothing, except during
                // tutorialPack5. Without a profile there is no such block.
                if (pi && !pi->battleTutorialIsFinished() && pi->curTutorialPackId != "tutorialPack5") return;
                if (type == engine::ui::Widget::TouchEventType::BEGAN) {
                    SoundManager::sharedManager()->play(0);
                    // The press gives the sound and the animation, but the pause view waits for
                    // the release. If the battle is decided between the two, the release opens
                    // nothing.
                    hud->getPauseBtn()->runAction(UIButtonAction::createBtnClick(1.f));
                } else if (type == engine::ui::Widget::TouchEventType::ENDED && !battleDecided) {
                    showPauseView();
                }
            });
    }

    if (engine::Node* leftBar = findHudChild("leftBar")) {
        hud->setLevelLabel(dynamic_cast<engine::ui::TextBMFont*>(findHudChild("lev", leftBar)));
        if (hud->getLevelLabel() && p) hud->getLevelLabel()->setString(std::to_string(p->getLevel()));
        if (engine::Node* avatar = findHudChild("avatar", leftBar))
            avatar->setGLProgramState(
                engine::GLProgramState::create("shader/normal.vsh", "shader/roundCorner.fsh"));
        if (engine::Node* border = findHudChild("border", leftBar)) {
            engine::Sprite* circle = engine::Sprite::create("playerinfobar/expcircle.png");
            // An empty sprite stands in for a missing picture, so the timer is still built around
            // a sprite.
            if (!circle) circle = engine::Sprite::create();
            hud->setExpProgressBar(engine::ProgressTimer::create(circle));
            hud->getExpProgressBar()->setType(engine::ProgressTimer::Type::RADIAL);
            // The position is in the border's own space, because the bar becomes its child: a
            // border of 120 by 120 puts the bar at (60, 60).
            hud->getExpProgressBar()->setPosition(
                engine::Vec2(border->getContentSize().width / 2, border->getContentSize().height / 2));
            border->addChild(hud->getExpProgressBar());
            const int needed = p ? p->getLevelUpExpForDisplay() : 0;
            // Testing needed first avoids a division by zero and also guards p, since needed is 0
            // without a profile. With 30 points of 120 the ring shows 25 percent.
            hud->getExpProgressBar()->setPercentage(
                needed > 0 ? 100.f * static_cast<float>(p->getExpForDisplay()) / needed : 0.f);
        }
    }
    if (mainRole) drawHpBar("leftBar", mainRole, false);

    throwWeaponButton = dynamic_cast<engine::ui::Widget*>(findHudChild("throwWeaponBtn"));
    if (throwWeaponButton) {
        throwWeaponButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                throwWeaponBtnCallbak(sender, type);
            });
        throwWeaponButton->setVisible(false);
        // On these devices the button moves to the left of the pause button by that button's
        // width, and 10 lower. With the pause button at x 2000 and 100 wide, it lands at x 1900.
        // Without a pause button it keeps its place from the layout.
        if (GM::Platform::isBangDevicePlatform() && hud->getPauseBtn())
            throwWeaponButton->setPosition(
                engine::Vec2(hud->getPauseBtn()->getPositionX() - hud->getPauseBtn()->getContentSize().width,
                             hud->getPauseBtn()->getPositionY() - 10.f));
    }

    opHintNode = addOneOpHintWithOpInfo(OpInfoStruct::forTouch(), kOpHintZ, false);
    // This hand and the arrow and token below are children of the scene, not of the HUD layout,
    // and start hidden. Each falls back to an empty sprite, so the calls that follow can use the
    // pointer without a test.
    hintHand = engine::Sprite::create("novice/hand.png");
    if (!hintHand) hintHand = engine::Sprite::create();
    hintHand->setVisible(false);
    addChild(hintHand, kHintZ);
    slideHintArrow = engine::Sprite::create("slideHintArrow.png");
    if (!slideHintArrow) slideHintArrow = engine::Sprite::create();
    // Anchored at the middle of its left edge, the arrow keeps that end in place when it is
    // rotated or stretched.
    slideHintArrow->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    slideHintArrow->setVisible(false);
    addChild(slideHintArrow, kSlideArrowZ);
    comboNumberLabel = engine::Label::createWithCharMap("res/comboNumberFont.png", 97, 148, 43);
    if (comboNumberLabel) {
        comboNumberLabel->setString("1");
        comboNumberLabel->setVisible(false);
        addChild(comboNumberLabel, kHintZ);
    }
    clickNumToken = engine::Sprite::create("clickNumTok.png");
    if (!clickNumToken) clickNumToken = engine::Sprite::create();
    clickNumToken->setVisible(false);
    addChild(clickNumToken, kHintZ);

    if (engine::Node* clickHitView = findHudChild("clickHitView")) {
        for (int i = 1; i <= 3; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "clickBtn%d", i);
            if (auto* button = dynamic_cast<engine::ui::Widget*>(findHudChild(name, clickHitView))) {
                // One handler serves all three buttons; the tag keeps each button's number on the
                // widget that is passed as sender.
                button->setTag(i);
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                        clickHitBtnCallbak(sender, type);
                    });
            }
        }
        clickHitView->setVisible(p && p->battleHudFlag);
    }

    // A special level gets neither the round background nor its label; a battle without a level
    // gets both.
    if (!level || !level->isSpecial) {
        const engine::Vec2 at(getContentSize().width / 2, getContentSize().height - 250.f);
        if (engine::Sprite* turnBg = engine::Sprite::create("gameTurnBg.png")) {
            turnBg->setPosition(at);
            turnBg->setOpacity(128);
            addChild(turnBg, kHudZ);
        }
        // The level index counts from 0 and the game round from 1. With index 2, 10 levels per
        // round and game round 2, the number is 2 + 10 * 1 + 1 = 13.
        const int round = p ? p->curBattleLevelIndex + p->roundLevelNum * (p->curGameRound - 1) + 1 : 1;
        char text[64];
        // The localized string is itself the format, so each translation must keep exactly one %d.
        // Text beyond 63 bytes is cut off.
        std::snprintf(text, sizeof text, GM::Local::localString("第%d回合").c_str(), round);
        roundLabel = engine::Label::createWithBMFont("ui/font/gameFontHand_0.fnt", text);
        if (roundLabel) {
            roundLabel->setScale(1.2f);
            roundLabel->setColor(engine::Color3B(228, 228, 228));
            roundLabel->setPosition(at);
            // Added after the background at the same z order, so the text is drawn over it.
            addChild(roundLabel, kHudZ);
        }
    }

    initKungfuBagsUI();
    updateBattleTimeLabel();
    if (OpHandlerForAtk* atk = getAtkHandler()) atk->initSkillBtns();
    setTheSkillPanels(false);

    if (!BossAppearInterval) prepareForNextTutorialIfNeeded();
    // This comes after the tutorial step so that the button ends up hidden in this pack even if
    // something above showed it.
    if (p && p->curTutorialPackId == "tutorialPack5" && throwWeaponButton)
        throwWeaponButton->setVisible(false);
    if (battleMode() == "lastStand") roleCount();
}

void GameScene::drawHpBar(const char* barName, MatchstickPlayer* role, bool fast) {
    // These values stand when there is no fighter: health 0 of 10 and power 10 of 10. A fighter
    // without role info keeps the power pair only.
    float hp = 0.f, maxHp = 10.f, power = 10.f, maxPower = 10.f;
    if (role) {
        hp = role->getCurHP();
        maxHp = role->getMaxHP();
        if (BattleRoleInfo* info = role->getRoleInfo()) {
            power = info->stamina;
            maxPower = info->maxStamina;
        }
    }
    updateTheHpBar(barName, hp, maxHp, power, maxPower, role, true, fast);
}

void GameScene::updateTheHpBar(std::string barName, float hp, float maxHp, float power, float maxPower,
                               MatchstickPlayer* fighter, bool show, bool fast) {
    hud->updateBar(barName, hp, maxHp, power, maxPower, fighter, show, fast, battleDecided);
}

// Does nothing outside a duel. The player's row is only appended to and never cleared here, so a
// second call would add a second set of icons. Without a kungfu icon to clone that row stays
// empty, but the opposing row is still built.
void GameScene::loadFellowPlayers(int n) {
    BattleLevelInfo* level = currentBattleLevel();
    if ((n <= 0 && !level) || !level || level->battleMode != "duel") return;
    PlayerInfo* p = GM::profile();
    // The icon is made transparent rather than removed because the loop still clones it. Each
    // clone then sets its own visibility and opacity.
    if (hud->getKungfuIcon()) hud->getKungfuIcon()->setOpacity(0);
    const bool notch = GM::Platform::isBangDevicePlatform();
    const std::vector<std::string> ids = level->getSelfRolesSkillBookIdArrayForDuelMode();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(ids[i]) : nullptr;
        // A skipped book leaves a gap, since the position depends on i. If the second of three is
        // unknown, the icons stand at x 116 and 408, and 262 stays empty.
        if (!book || !hud->getKungfuIcon()) continue;
        auto* icon = dynamic_cast<engine::ui::ImageView*>(hud->getKungfuIcon()->clone());
        if (!icon) continue;
        icon->loadTexture(book->getIconFile(false));
        hud->getRoot()->addChild(icon);
        icon->setVisible(true);
        icon->setOpacity(255);
        // The texture comes from getIconFile(false) but the name from getIconFile(true), so a
        // search by name has to use the latter.
        icon->setName(book->getIconFile(true));
        // This must come before setContentSize, or the widget would keep following its texture's
        // size.
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize(engine::Size(kDuelIconWidth, kDuelIconHeight));
        icon->setPosition(
            engine::Vec2((notch ? 146.f : 116.f) + kDuelIconStep * static_cast<float>(i), kDuelIconY));
        auto* fork = engine::ui::ImageView::create("playerinfobar/fork.png");
        fork->ignoreContentAdaptWithSize(false);
        const float w = fork->getContentSize().width;
        // The cross is fitted to the icon's width with its proportions kept: 58 by 40 becomes 116
        // by 80. A width of 0 would divide by zero, so the size is then left alone.
        if (w > 0.f)
            fork->setContentSize(
                engine::Size(kDuelIconWidth, fork->getContentSize().height * kDuelIconWidth / w));
        fork->setPosition(engine::Vec2(kDuelIconWidth / 2, kDuelIconHeight / 2));
        // The cross starts hidden; its name lets it be found under the icon later.
        fork->setVisible(false);
        fork->setName("fork");
        icon->addChild(fork);
        // After a skipped book, an icon's index in this list is lower than the index of its id.
        selfDuelIcons.push_back(icon);
    }
    refreshBossDuelPlayers();
}

// Rebuilds the whole row, so it can be called repeatedly. The old icons go before the level and
// profile are tested, so if either is missing the row ends up empty.
void GameScene::refreshBossDuelPlayers() {
    for (engine::ui::ImageView* icon : enemyDuelIcons)
        icon->removeFromParent();
    enemyDuelIcons.clear();
    BattleLevelInfo* level = currentBattleLevel();
    PlayerInfo* p = GM::profile();
    if (!level || !p) return;
    const bool notch = GM::Platform::isBangDevicePlatform();
    const std::vector<std::string> ids = level->getEnemyRolesSkillBookIdArrayForDuelMode();
    const std::size_t k = ids.size();
    for (std::size_t i = 0; i < k; ++i) {
        SkillBookInfo* book = p->getOneSkillBookConstInfoWithConstId(ids[i]);
        if (!book) continue;
        auto* icon = engine::ui::ImageView::create(book->getIconFile(false));
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize(engine::Size(kDuelIconWidth, kDuelIconHeight));
        icon->setName(book->getIconFile(true));
        // The row is aligned to the right: the last icon stands at 2092, or 2062 on the notch
        // devices, and earlier ones extend to the left. Three icons stand at 1800, 1946 and 2092.
        // Since i is below k, the unsigned k - 1 - i cannot wrap.
        icon->setPosition(engine::Vec2(
            (notch ? 2062.f : 2092.f) - kDuelIconStep * static_cast<float>(k - 1 - i), kDuelIconY));
        auto* fork = engine::ui::ImageView::create("playerinfobar/fork.png");
        fork->ignoreContentAdaptWithSize(false);
        const float w = fork->getContentSize().width;
        if (w > 0.f)
            fork->setContentSize(
                engine::Size(kDuelIconWidth, fork->getContentSize().height * kDuelIconWidth / w));
        fork->setPosition(engine::Vec2(kDuelIconWidth / 2, kDuelIconHeight / 2));
        fork->setVisible(false);
        fork->setName("fork");
        icon->addChild(fork);
        hud->getRoot()->addChild(icon);
        enemyDuelIcons.push_back(icon);
    }
}

// The HUD's readouts by the names the game uses.
engine::Sprite* GameScene::getRoleCountSprite() const {
    // This getter and those below ask hud on each call and the scene keeps no copy, so a widget
    // replaced through a setter is seen at once.
    return hud->getRoleCountSprite();
}

engine::Label* GameScene::getRoleCountdownLabel() const {
    return hud->getRoleCountdownLabel();
}

engine::Label* GameScene::getRoleCountNumLabel() const {
    return hud->getRoleCountNumLabel();
}

engine::ui::ImageView* GameScene::getKungfuIcon() const {
    return hud->getKungfuIcon();
}

engine::ui::TextBMFont* GameScene::getTimeLabel() const {
    return hud->getTimeLabel();
}

engine::ui::Text* GameScene::getFloorLabel() const {
    return hud->getFloorLabel();
}

engine::ProgressTimer* GameScene::getExpProgressBar() const {
    return hud->getExpProgressBar();
}

// The duel icons are added to this node, so their positions are in its space.
engine::Node* GameScene::getHudRoot() const {
    return hud->getRoot();
}

engine::ui::TextBMFont* GameScene::getGoldLabel() const {
    return hud->getGoldLabel();
}

// Null when the layout has no pauseBtn or it is not a widget, so test the result before use.
engine::ui::Widget* GameScene::getPauseBtn() const {
    return hud->getPauseBtn();
}

engine::ui::TextBMFont* GameScene::getLevelLabel() const {
    return hud->getLevelLabel();
}

// Attaching the bar to a parent is a separate step, as initBattleUI does with the border.
void GameScene::setExpProgressBar(engine::ProgressTimer* bar) {
    hud->setExpProgressBar(bar);
}

void GameScene::setLevelLabel(engine::ui::TextBMFont* label) {
    hud->setLevelLabel(label);
}

void GameScene::setKungfuIcon(engine::ui::ImageView* icon) {
    hud->setKungfuIcon(icon);
}

void GameScene::setTimeLabel(engine::ui::TextBMFont* label) {
    hud->setTimeLabel(label);
}

void GameScene::setFloorLabel(engine::ui::Text* label) {
    hud->setFloorLabel(label);
}

void GameScene::setGoldLabel(engine::ui::TextBMFont* label) {
    hud->setGoldLabel(label);
}

void GameScene::setPauseBtn(engine::ui::Widget* button) {
    hud->setPauseBtn(button);
}
