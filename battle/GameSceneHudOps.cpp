// The HUD while the fight runs: the kungfu bag bar, the clock and floor labels, the skill panels and skill
// buttons whenever the fighter's book is set or changes, the enemy-count block of last-stand levels, and the
// handlers of the HUD's buttons.
#include <algorithm>
#include <cstdio>

#include "battle/BattleHud.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForAtk.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillEffect.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace {
constexpr float kBagWidth = 960.f, kBagHeight = 200.f;
constexpr int kBagZ = 65535;
// Width in the icon's parent that a flying book icon is scaled to, whatever the size of its
// picture.
constexpr float kFlyIconWidth = 80.f;
// Lets clickHitBtnCallbak find and stop its own earlier press animation without touching other
// actions on the button.
constexpr int kPressAnimationTag = 0x5052;
} // namespace

// Needs the HUD's root, so it has to run after the HUD has been built; before that it does
// nothing.
void GameScene::initKungfuBagsUI() {
    if (!hud->getRoot()) return;
    engine::LayerColor* bar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kBagWidth, kBagHeight);
    // A LayerColor ignores its anchor when positioned unless told otherwise. With this line the
    // position below means the middle of the bar's lower edge.
    bar->setIgnoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // Centres the bar across the root. Its y is the difference of the two heights: a root 1536
    // high in a scene 1200 high gives 336, and equal heights give 0.
    bar->setPosition(engine::Vec2(hud->getRoot()->getContentSize().width * 0.5f,
                                  hud->getRoot()->getContentSize().height - getContentSize().height));
    hud->getRoot()->addChild(bar, kBagZ);
    // Shrinks the bar with its contents, from 960 by 200 to about 634 by 132. Children are still
    // laid out in the unscaled measure, and the lower edge stays in place because it holds the
    // anchor.
    bar->setScale(0.66f);
    // The background is optional: if the picture can't be loaded, the bar is still built. It is
    // stretched separately in width and height, so its proportions may change.
    if (engine::Sprite* bg = engine::Sprite::create("kongfuBagBG.png")) {
        const engine::Size size = bg->getContentSize();
        if (size.width > 0.f && size.height > 0.f)
            bg->setScale(kBagWidth / size.width, kBagHeight / size.height);
        bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        bg->setPosition(engine::Vec2(kBagWidth / 2, kBagHeight / 2));
        bar->addChild(bg);
    }
    kungfuBagView = engine::ui::ScrollView::create();
    kungfuBagView->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    kungfuBagView->setAnchorPoint(engine::Vec2(0.f, 0.f));
    kungfuBagView->setPosition(engine::Vec2(0.f, 0.f));
    kungfuBagView->setContentSize(engine::Size(kBagWidth, kBagHeight));
    kungfuBagView->setScrollBarEnabled(false);
    bar->addChild(kungfuBagView);
    // Comes after the view has been created and attached, so the bag exists when the book already
    // in use is entered.
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    if (p && p->usingSkillBook) addKungfuToBag(p->usingSkillBook->id);
}

void GameScene::updateBattleTimeLabel() {
    hud->updateClockAndFloor(battleClock, *this);
}

// Works in two stages. The first runs when the book changed and updates the skill buttons and the
// book icon. The second runs on each call and brings the skill panels in line with the fighter's
// current skills.
void GameScene::setTheSkillPanels(bool bookChanged) {
    MatchstickPlayer* role = mainRole;
    if (!role) return; // neither recreated nor filled without the player's fighter
    PlayerInfo* p = GM::profile();
    if (bookChanged) {
        if (OpHandlerForAtk* atk = getAtkHandler()) atk->showSkillBtnsRefreshHintAndUpdateSkillBtns();
        SkillBookInfo* book = role->getSkillBook();
        if (book && hud->getKungfuIcon()) {
            // With a broken weapon the icon changes at once; otherwise a copy flies from the
            // fighter to the icon, which changes on arrival.
            if (role->weaponBroken) {
                refreshKungfuIcon(book);
            } else if (engine::Sprite* fly = engine::Sprite::create(book->getIconFile(false))) {
                const float w = fly->getContentSize().width;
                if (w > 0.f) fly->setScale(kFlyIconWidth / w);
                engine::Node* iconParent = hud->getKungfuIcon()->getParent();
                // Fighter and icon have different parents, so the start is converted to world
                // coordinates and from there into the icon's parent. The sprite is added to that
                // same parent, which makes the icon's own position usable as the target.
                const engine::Vec2 from = iconParent->convertToNodeSpace(
                    role->getParent() ? role->getParent()->convertToWorldSpace(role->getPosition())
                                      : role->getPosition());
                fly->setPosition(from);
                iconParent->addChild(fly);
                // Holds a reference for the half second of flight, since the fighter may change
                // books again and the callback still needs this one.
                engine::RefPtr<SkillBookInfo> keep(book);
                // RemoveSelf has to be last: removing the sprite ends its actions, and a callback
                // placed after it could be lost.
                fly->runAction(engine::Sequence::create(
                    engine::MoveTo::create(0.5f, hud->getKungfuIcon()->getPosition()),
                    engine::CallFunc::create([this, keep] { refreshKungfuIcon(keep.get()); }),
                    engine::RemoveSelf::create()));
            }
        }
    }
    // The grids are handled before the panel pointers are read below, so the loops work on the
    // current panels.
    addSkillOpGrid();
    addSkillOpGrid2();
    // Starts from everything hidden. Of the three, just the right-click panel can become visible
    // again in this method; the slide panel is filled but stays hidden.
    for (SkillOpGridPanel* panel : {leftClickPanel, rightClickPanel, slidePanel})
        if (panel) panel->setVisible(false);
    if (rightClickPanel)
        for (const std::string& id : role->getSkillIdArrayForShowIconInSkillPanel(0))
            rightClickPanel->showSkillIconForSkillId(id);
    if (slidePanel)
        for (const std::string& id : role->getSkillIdArrayForShowIconInSkillPanel(1))
            slidePanel->showSkillIconForSkillId(id);
    if (rightClickPanel && p && p->showSkillPanelForClick) {
        rightClickPanel->setVisible(true);
        BattleLevelInfo* level = currentBattleLevel();
        // The panel stays visible when the tutorial is finished and the level doesn't disable the
        // fighter's attack. Having no current level counts as not disabled.
        if (!(p->battleTutorialIsFinished() && !(level && level->disableMainRoleAttack)))
            rightClickPanel->setVisible(false);
    }
}

void GameScene::roleCount() {
    hud->showRoleCount(kHudZ);
}

void GameScene::updateRoleCountLabels() {
    hud->updateRoleCountLabels();
}

void GameScene::debugBtnCallbak(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    PlayerInfo* p = GM::profile();
    // The debug view's own visibility decides the current state. Without the view the profile's
    // flag does, and without either the state counts as off, so the press switches it on.
    const bool shown = debugView ? debugView->isVisible() : p && p->isDebugMode;
    if (debugView) debugView->setVisible(!shown);
    if (p) p->isDebugMode = !shown;
    // The panels follow the debug state, which overrides the visibility set by setTheSkillPanels
    // until that runs again.
    for (SkillOpGridPanel* panel : {leftClickPanel, rightClickPanel, slidePanel})
        if (panel) panel->setVisible(!shown);
}

// Defence lasts as long as the button is held: BEGAN starts it, and MOVED changes nothing.
void GameScene::touchBlockButton(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!mainRole) return;
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        setPressDef(true);
        // A finger that slides off the button reports CANCELED rather than ENDED. Both have to end
        // the defence, or the fighter would keep blocking after the release.
        mainRole->playDefenseBegin(0);
    } else if (type == engine::ui::Widget::TouchEventType::ENDED ||
               type == engine::ui::Widget::TouchEventType::CANCELED) {
        setPressDef(false);
        mainRole->playDefenseEnd(true);
    }
}

// Acts on release, and just while the battle is undecided and the fighter accepts manual commands.
// Shows the effect, hands over a weapon if the hands are empty, then picks and starts a skill.
void GameScene::throwWeaponBtnCallbak(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || battleDecided || !mainRole ||
        !mainRole->canAcceptManualCommand())
        return;
    MatchstickPlayer* role = mainRole;
    if (engine::Node* parent = role->getParent()) {
        SkillEffect* effect = SkillEffect::create();
        effect->setPosition(engine::Vec2(role->getPositionX(), GM::RolesPosY));
        parent->addChild(effect);
        // Set before the effect starts, so the count is in place when the knives are shown.
        role->throwCount = 3;
        effect->showThrowThreeKnife(role->facingRight);
    }
    PlayerInfo* p = GM::profile();
    // A fighter who already holds something keeps it, and nothing is taken from the stock. If the
    // profile has no throwing weapon in use, an empty id is passed on.
    if (!role->heldItem.get()) {
        GameItemInfo* weapon = p ? p->getOneUsinWeaponItemInfoOfType("throwingWeapon") : nullptr;
        role->equipOneWeapon(weapon ? weapon->id : std::string());
        // Never below none left.
        if (p) p->throwWeaponNumLeft = std::max(0, p->throwWeaponNumLeft - 1);
    }
    // Follows the equipping, so the skill is picked with the weapon already handed over. The next
    // call then tries to start it at once instead of leaving it waiting.
    role->getRandomSkill(0.f);
    role->doNextSkillIfPossible(0.f);
    updateThrowWeaponBtn();
    // The flag makes this a one-time step: the first throw puts the hint away and saves, later
    // throws skip it.
    if (p && !p->hasShownThrowWeaponHint) {
        p->hasShownThrowWeaponHint = true;
        hideClickHint();
        p->saveJsonData();
    }
}

// The press animation answers every touch event, even when the fighter can't act; the skill is
// picked on release alone.
void GameScene::clickHitBtnCallbak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (auto* button = dynamic_cast<engine::Node*>(sender)) {
        // Two scale actions at once would pull the button to different sizes. Stopping the earlier
        // one first leaves a single action, which ends at scale 1.
        button->stopActionByTag(kPressAnimationTag);
        engine::Action* press = button->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.f)));
        press->setTag(kPressAnimationTag);
    }
    if (type != engine::ui::Widget::TouchEventType::ENDED || !mainRole || !mainRole->canAcceptManualCommand())
        return;
    mainRole->getRandomSkill(0.f);
}

void GameScene::summonFellowBtnCallbak(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    PlayerInfo* p = GM::profile();
    if (p) --p->summonFellowNumLeft;
    addOneFellowForMainRole(true, false);
    // As with the throw button, the hint is dismissed and saved at the first use and skipped from
    // then on.
    if (p && !p->hasShownSummonFellowHint) {
        p->hasShownSummonFellowHint = true;
        hideClickHint();
        p->saveJsonData();
    }
}

// True when the fighter is free to act and has a counter skill against the current target; an
// empty result from the lookup means there is none.
bool GameScene::checkIfCanUseCounterSkill() {
    return mainRole && mainRole->canAcceptManualCommand() &&
           !mainRole->getCounterSkillForTarget(mainRole->curTarget, MatchstickPlayer::SkillTypeAny).empty();
}

void GameScene::controlModeBtnCallbak(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // The global mode changes even without a profile; the copy below is what gets saved. Any mode
    // other than manual switches to manual.
    GM::AtkMode = GM::AtkMode == GM::HandleModeManual ? GM::HandleModeAuto : GM::HandleModeManual;
    if (PlayerInfo* p = GM::profile()) {
        p->atkMode = GM::AtkMode;
        p->saveJsonData();
    }
}

void GameScene::showPracticeEgBtnCallbak(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !mainRole || !mainRole->curPracticeSkill) return;
    // Replays the skill being practised against the fighter's current target.
    mainRole->prepareToUseSkill(mainRole->curPracticeSkill->name, mainRole->curTarget, false);
}

void GameScene::onItemLabel(engine::Ref*, float value) {
    // Caps the speed at three times normal: a value of 5 is stored, applied and shown as 3.00.
    timeScaleBase = std::min(value, 3.f);
    // The scheduler's scale affects all scheduled updates and actions, not just the fighters.
    engine::Director::getInstance()->getScheduler()->setTimeScale(timeScaleBase);
    if (speedLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "time scale:%.2f", static_cast<double>(timeScaleBase));
        speedLabel->setString(text);
    }
}

void GameScene::updateThrowWeaponBtn() {
    if (throwWeaponButton) throwWeaponButton->setVisible(false);
}

engine::Node* GameScene::addSkillHintWithOpInfo(OpInfoStruct, SkillInfo*, engine::Node*) {
    return engine::Node::create();
}

void GameScene::addTestGameItem(float x, const char* itemId) {
    Json::Value data = GM::GameManager::sharedManager()->getGameItemConstInfo(itemId ? itemId : "");
    GameItem* item = addGameItemWithJsonData(data);
    if (!item) return;
    // Raises the item by half its height, so one anchored at its middle rests on the ground: a
    // height of 60 lifts it by 30.
    item->setPosition(engine::Vec2(x, GM::defaultGroundY + item->getContentSize().height / 2));
}
