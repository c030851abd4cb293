// The battle HUD as the battle's start sets it up, and the duel icon rows.
#include <algorithm>
#include <cmath>
#include <cstdio>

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
constexpr int kHintZ = 138;
constexpr int kSlideArrowZ = 129;
constexpr int kOpHintZ = 135;
constexpr float kDuelIconWidth = 116.f, kDuelIconHeight = 119.f;
constexpr float kDuelIconStep = 146.f, kDuelIconY = 947.f;

BattleLevelInfo* currentLevel() {
    PlayerInfo* p = GM::profile();
    return p ? p->curBattleLevelInfo : nullptr;
}
std::string battleMode() {
    BattleLevelInfo* level = currentLevel();
    return level ? level->battleMode : std::string();
}
} // namespace

void GameScene::initBattleUI() {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = currentLevel();
    SoundManager::sharedManager()->playBGM(0.5f);
    if (p) NetWork::sharedInstance()->upData(p->getPVPData(), [](bool, Json::Value) {});

    if (engine::Node* goldBtn = findHudChild("goldBtn")) {
        GoldLabel = dynamic_cast<engine::ui::TextBMFont*>(findHudChild("txt", goldBtn));
        const int gold = p ? p->getGold() : 0;
        if (GoldLabel) {
            GoldLabel->setString(gold < 100000 ? std::to_string(gold) : std::string("99999+"));
            GoldLabel->setScale(gold < 100000 ? 0.6f : 0.54f);
        }
    }
    KungfuIcon = dynamic_cast<engine::ui::ImageView*>(findHudChild("kungfuIcon"));
    if (KungfuIcon && p && p->usingSkillBook) KungfuIcon->loadTexture(p->usingSkillBook->getIconFile(false));
    TimeLabel = dynamic_cast<engine::ui::TextBMFont*>(findHudChild("timeLabel"));
    if (auto* floorLabel = dynamic_cast<engine::ui::Text*>(findHudChild("floorLabel"))) {
        if (level && level->isPkLevel) {
            floorLabel->setFontName("Helvetica");
            GM::UMeng::event("PKall", "进入PK战斗场景");
        } else {
            floorLabel->setFontName(GM::Local::gameFont());
        }
        FloorLabel = floorLabel;
        if (battleMode() != "timeLimited") {
            FloorLabel->setFontSize(56);
            FloorLabel->setPositionY(1125.f);
        }
    }
    if (auto* debug = dynamic_cast<engine::ui::Widget*>(findHudChild("debug"))) {
        debug->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            debugBtnCallbak(sender, type);
        });
        debug->setVisible(false);
    }

    // Looked up like every other child: a layout without it gives a battle without a pause button.
    PauseBtn = dynamic_cast<engine::ui::Widget*>(findHudChild("pauseBtn"));
    if (PauseBtn) {
        if (auto* txt = dynamic_cast<engine::ui::Text*>(findHudChild("txt", PauseBtn))) {
            txt->setFontName("Helvetica-Bold");
            txt->setString(GM::Local::localString(txt->getString()));
        }
        PauseBtn->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            PlayerInfo* pi = GM::profile();
            if (pi && !pi->battleTutorialIsFinished() && pi->curTutorialPackId != "tutorialPack5") return;
            if (type == engine::ui::Widget::TouchEventType::BEGAN) {
                SoundManager::sharedManager()->play(0);
                PauseBtn->runAction(UIButtonAction::createBtnClick(1.f));
            } else if (type == engine::ui::Widget::TouchEventType::ENDED && !battleDecided) {
                showPauseView();
            }
        });
    }

    if (engine::Node* leftBar = findHudChild("leftBar")) {
        LevelLabel = dynamic_cast<engine::ui::TextBMFont*>(findHudChild("lev", leftBar));
        if (LevelLabel && p) LevelLabel->setString(std::to_string(p->getLevel()));
        if (engine::Node* avatar = findHudChild("avatar", leftBar))
            avatar->setGLProgramState(
                engine::GLProgramState::create("shader/normal.vsh", "shader/roundCorner.fsh"));
        if (engine::Node* border = findHudChild("border", leftBar)) {
            engine::Sprite* circle = engine::Sprite::create("playerinfobar/expcircle.png");
            if (!circle) circle = engine::Sprite::create();
            ExpProgressBar = engine::ProgressTimer::create(circle);
            ExpProgressBar->setType(engine::ProgressTimer::Type::RADIAL);
            ExpProgressBar->setPosition(
                engine::Vec2(border->getContentSize().width / 2, border->getContentSize().height / 2));
            border->addChild(ExpProgressBar);
            const int needed = p ? p->getLevelUpExpForDisplay() : 0;
            ExpProgressBar->setPercentage(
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
        if (GM::Platform::isBangDevicePlatform() && PauseBtn)
            throwWeaponButton->setPosition(
                engine::Vec2(PauseBtn->getPositionX() - PauseBtn->getContentSize().width,
                             PauseBtn->getPositionY() - 10.f));
    }

    opHintNode = addOneOpHintWithOpInfo(OpInfoStruct::forTouch(), kOpHintZ, false);
    hintHand = engine::Sprite::create("novice/hand.png");
    if (!hintHand) hintHand = engine::Sprite::create();
    hintHand->setVisible(false);
    addChild(hintHand, kHintZ);
    slideHintArrow = engine::Sprite::create("slideHintArrow.png");
    if (!slideHintArrow) slideHintArrow = engine::Sprite::create();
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
                button->setTag(i);
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                        clickHitBtnCallbak(sender, type);
                    });
            }
        }
        clickHitView->setVisible(p && p->battleHudFlag);
    }

    if (!level || !level->isSpecial) {
        const engine::Vec2 at(getContentSize().width / 2, getContentSize().height - 250.f);
        if (engine::Sprite* turnBg = engine::Sprite::create("gameTurnBg.png")) {
            turnBg->setPosition(at);
            turnBg->setOpacity(128);
            addChild(turnBg, kHudZ);
        }
        const int round = p ? p->curBattleLevelIndex + p->roundLevelNum * (p->curGameRound - 1) + 1 : 1;
        char text[64];
        std::snprintf(text, sizeof text, GM::Local::localString("第%d回合").c_str(), round);
        roundLabel = engine::Label::createWithBMFont("ui/font/gameFontHand_0.fnt", text);
        if (roundLabel) {
            roundLabel->setScale(1.2f);
            roundLabel->setColor(engine::Color3B(228, 228, 228));
            roundLabel->setPosition(at);
            addChild(roundLabel, kHudZ);
        }
    }

    initKungfuBagsUI();
    updateBattleTimeLabel();
    if (atkHandler) atkHandler->initSkillBtns();
    setTheSkillPanels(false);

    if (!BossAppearInterval) prepareForNextTutorialIfNeeded();
    if (p && p->curTutorialPackId == "tutorialPack5" && throwWeaponButton)
        throwWeaponButton->setVisible(false);
    if (battleMode() == "lastStand") roleCount();
}

void GameScene::drawHpBar(const char* barName, MatchstickPlayer* role, bool fast) {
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
    engine::Node* bar = findHudChild(barName);
    if (!bar) return;
    const bool left = barName == "leftBar";
    if (!left && barName != "rightBar") return;
    bar->setVisible(show);
    if (!show) return;
    // Only a real fighter's HP reaches the profile: the empty bar of a duel's entrance (HP 0 of 10, no
    // fighter) would otherwise be saved as the player's HP if the app went to the background then.
    if (left && fighter)
        if (PlayerInfo* p = GM::profile()) p->saveCurrentHP(hp, maxHp);

    auto* front = dynamic_cast<engine::ui::LoadingBar*>(findHudChild("hpBar", bar));
    auto* trailing = dynamic_cast<engine::ui::LoadingBar*>(findHudChild("hpBarColor", bar));
    const float g = maxHp > 0.f ? hp * 100.f / maxHp : 0.f;
    if (front && trailing) {
        // The trailing bar shows the HP just lost: it runs down after a blow (faster for a fast bar) and
        // jumps up with a rise; once the battle is decided it keeps up at once.
        const float was = trailing->getPercent();
        float h = g;
        if (std::fabs(was - g) > 0.001f) {
            trailing->setOpacity(100);
            if (!battleDecided && g < was) h = std::max(std::min(g, 100.f), was - (fast ? 2.f : 0.5f));
        }
        trailing->setPercent(h);
        front->setPercent(g);
        if (engine::Node* particle = findHudChild("par", front)) {
            const float width = trailing->getContentSize().width;
            particle->setPositionX((left ? h / 100.f : 1.f - h / 100.f) * width);
        }
    } else if (front) {
        front->setPercent(g);
    }

    if (!fighter) {
        bar->setVisible(false);
        return;
    }
    if (engine::Node* powerView = findHudChild("power", bar)) powerView->setVisible(true);
    if (auto* powerBar = dynamic_cast<engine::ui::LoadingBar*>(findHudChild("bar", bar)))
        powerBar->setPercent(maxPower > 0.f ? power / maxPower * 100.f : 0.f);
}

void GameScene::loadFellowPlayers(int n) {
    BattleLevelInfo* level = currentLevel();
    if ((n <= 0 && !level) || !level || level->battleMode != "duel") return;
    PlayerInfo* p = GM::profile();
    if (KungfuIcon) KungfuIcon->setOpacity(0);
    const bool notch = GM::Platform::isBangDevicePlatform();
    const std::vector<std::string> ids = level->getSelfRolesSkillBookIdArrayForDuelMode();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(ids[i]) : nullptr;
        if (!book || !KungfuIcon) continue;
        auto* icon = dynamic_cast<engine::ui::ImageView*>(KungfuIcon->clone());
        if (!icon) continue;
        icon->loadTexture(book->getIconFile(false));
        hudRoot->addChild(icon);
        icon->setVisible(true);
        icon->setOpacity(255);
        icon->setName(book->getIconFile(true));
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize(engine::Size(kDuelIconWidth, kDuelIconHeight));
        icon->setPosition(
            engine::Vec2((notch ? 146.f : 116.f) + kDuelIconStep * static_cast<float>(i), kDuelIconY));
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
        selfDuelIcons.push_back(icon);
    }
    refreshBossDuelPlayers();
}

void GameScene::refreshBossDuelPlayers() {
    for (engine::ui::ImageView* icon : enemyDuelIcons)
        icon->removeFromParent();
    enemyDuelIcons.clear();
    BattleLevelInfo* level = currentLevel();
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
        hudRoot->addChild(icon);
        enemyDuelIcons.push_back(icon);
    }
}
