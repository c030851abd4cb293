/*
 * Judges a touch once, when it ends: begin stores the start point and time, moves keep the offset
 * and the early sideways mark current, and end and cancel share one path that weighs length
 * against elapsed time. The skill buttons work beside this through their own listeners.
 * initSkillBtns has to run first, since it builds the positions initOneSkillBtn depends on and
 * starts the per-frame update; later refills reuse the buttons already in their slots. The buttons
 * are added to the battle layer, and the slots here are plain pointers to them.
 */
#include "battle/OpHandlerForAtk.h"

#include <string>

#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace {
bool inputLocked() {
    PlayerInfo* p = GM::profile();
    return p && p->inputLocked;
}
// Returns true when the touch was spent on a panel-hint tutorial step, in which case the caller
// must not treat it as a gesture as well.
bool finishesPanelHintStep() {
    PlayerInfo* p = GM::profile();
    if (!p || (p->curTutorialId != "slidePanelHint" && p->curTutorialId != "clickPanelHint")) return false;
    p->curTutorialOpFinished();
    return true;
}
// Creation, press and release all take the icon's resting scale from here, so a release returns
// the big button's icon to 1.5 and not to 1.
float iconBaseScale(int index) {
    return index == 0 ? 1.5f : 1.f;
}
} // namespace

OpHandlerForAtk* OpHandlerForAtk::create(GameScene* scene) {
    auto* handler = engine::createObjectWith<OpHandlerForAtk>(
        [](OpHandlerForAtk& made) { return made.engine::Node::init(); });
    if (!handler) return nullptr;
    handler->battle = scene;
    return handler;
}

void OpHandlerForAtk::onTouchBegin(engine::Vec2 point) {
    // The lock is tested first, so a locked touch does not finish the tutorial step either. On
    // both early returns the start point and time keep their old values.
    if (inputLocked() || finishesPanelHintStep()) return;
    touching = true;
    touchStartPos = point;
    lastPoint = lastPointCopy = point;
    pressType = 0;
    touchStartTime = engine::Clock::currentMillis();
    pressDuration = 0;
    slideClassified = false;
}

void OpHandlerForAtk::onTouchMove(engine::Vec2 point) {
    if (inputLocked()) return;
    markHorizontalMove(point);
    lastPoint = lastPointCopy = point;
    lastOffset = point - touchStartPos;
}

void OpHandlerForAtk::onTouchEnd(engine::Vec2 point) {
    dealWithTouchEnd(point);
}

void OpHandlerForAtk::onTouchCancel(engine::Vec2 point) {
    dealWithTouchEnd(point);
}

void OpHandlerForAtk::dealWithTouchEnd(engine::Vec2 point) {
    // The press is dropped before the lock check, so a lock that sets in while the finger is down
    // cannot leave touching, moved or the profile's gesture kind behind.
    touching = false;
    pressType = 0;
    if (PlayerInfo* p = GM::profile()) p->curOpInfo.opType = OpInfoStruct::kOpNone;
    moved = false;
    if (inputLocked()) return;

    const engine::Vec2 offset = point - touchStartPos;
    const int64_t elapsed = engine::Clock::currentMillis() - touchStartTime;
    const float length = offset.length();
    lastOffset = offset;
    opInfo.vector = offset;
    lastPoint = lastPointCopy = point;

    SkillOpGridPanel* slidePanel = battle ? battle->getSlidePanel() : nullptr;
    if (slidePanel && slidePanel->isVisible()) slidePanel->resetClickedGrid();

    // Both limits are inclusive: an offset of (30, 40) has length 50 and is no slide yet. Lifted
    // after 149 ms it is a tap; after 150 ms it is a long press, which draws a ripple and leaves
    // opType alone.
    if (length <= kTapLength) {
        if (elapsed > kTapMillis) {
            if (battle) battle->addClickRipple(point, 1.f); // a long press keeps the previous kind
        } else {
            SkillOpGridPanel* clickPanel = battle ? battle->getRightClickPanel() : nullptr;
            // The panel is tested and lit in world coordinates, while the ripple takes the point
            // as it came in.
            const engine::Vec2 world = battle ? battle->convertToWorldSpace(point) : point;
            if (clickPanel && clickPanel->isVisible() && clickPanel->checkIfWorldPosIsInPanel(world))
                clickPanel->showClickEffectWithWorldPos(world);
            else if (battle)
                battle->addClickRipple(point, 1.f);
            opInfo.opType = OpInfoStruct::kOpTap;
        }
    } else if (!slideClassified) {
        // The direction comes from the whole offset at release and replaces the early left or
        // right mark. The flag is cleared at touch begin, so a second end for the same touch would
        // not classify again.
        classifySlide(opInfo, offset, mainRoleFacesLeft());
        opInfo.opType = OpInfoStruct::kOpSlide;
        slideClassified = true;
    }

    // Lifting the finger ends a block after a tap, long press or slide alike; a dead fighter is
    // left as it is.
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    if (role && !role->getDead() && role->getDefending()) role->playDefenseEnd(true);
}

void OpHandlerForAtk::initSkillBtns() {
    // Offsets count leftward from the right edge, so adding the inset moves the buttons inward:
    // button 0 goes from 190 to 260 units away from the edge.
    const float inset = GM::Platform::isBangDevicePlatform() ? kNotchInset : 0.f;
    buttonPositions.clear();
    for (const auto& offset : kButtonOffsets)
        buttonPositions.emplace_back(offset[0] + inset, offset[1]);
    // The slots are emptied and the positions filled before the refill, which creates a button for
    // a null slot and gives up when the position table is short.
    skillBtns.assign(kButtonCount, nullptr);
    updateSkillBtns();
    scheduleUpdate();
}

void OpHandlerForAtk::updateSkillBtns() {
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    SkillBookInfo* book = role ? role->getSkillBook() : nullptr;
    if (!book) return;
    // The custom skills count only for a whole kungfu book that has some; otherwise the basic list
    // fills the buttons.
    const std::vector<SkillInfo*>& skills = book->isWholeKungfu() && !book->customSkillInfoArray.empty()
                                                ? book->customSkillInfoArray
                                                : book->basicSkillInfoArray;
    // A book of fewer than six skills gets only as many buttons.
    for (std::size_t i = 0; i < kBothSidesButton && i < skills.size(); ++i)
        if (skills[i]) initOneSkillBtn(static_cast<int>(i), skills[i]);
    // The fighter names the skill but the book must contain it; an empty or unknown id leaves
    // button 6 as it was.
    const std::string bothSides = role->getOneSkillIdToHitBothSide();
    if (SkillInfo* skill = bothSides.empty() ? nullptr : book->getOneSkillInfoWithId(bothSides))
        initOneSkillBtn(kBothSidesButton, skill);
}

void OpHandlerForAtk::initOneSkillBtn(int index, SkillInfo* skill) {
    if (index < 0 || index >= kButtonCount || !skill) return;
    if (skillBtns.size() < kButtonCount) skillBtns.resize(kButtonCount, nullptr);
    if (buttonPositions.size() < kButtonCount) return;
    const std::string frame = index == 0 ? "handleRocker/skillBtnBig.png" : "handleRocker/skillBtn.png";
    engine::ui::Button* button = skillBtns[index];
    // Position, touch swallowing and the hidden start of button 6 are set once, at creation. A
    // refill skips this block, so it cannot hide button 6 while it is showing.
    if (!button) {
        button = engine::ui::Button::create(frame);
        if (!button) return;
        if (battle) battle->addChild(button, kZ);
        skillBtns[index] = button;
        const float width = engine::Director::getInstance()->getWinSize().width;
        button->setPosition(engine::Vec2(width - buttonPositions[index].x, buttonPositions[index].y));
        button->setSwallowTouches(true);
        if (index == kBothSidesButton) button->setVisible(false); // shown while both sides are taken
    }
    button->setTouchIntervalEnabled(false);
    // The id is copied into the listener, which therefore does not hold on to the SkillInfo. Each
    // refresh sets a listener again so that a press uses the new skill.
    const std::string skillId = skill->name;
    button->addTouchEventListener(
        [this, index, button, skillId](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            onSkillButton(index, button, skillId, type);
        });

    std::string image = "iconSkill/" + skill->chName + ".png";
    if (index == kBothSidesButton)
        image = GM::Local::isChineseVersion() ? "handleRocker/multiHitSkillBtn.png"
                                              : "handleRocker/multiHitSkillBtn-en.png";
    // A refill swaps the texture of the icon found by its tag; returning here keeps a second icon
    // from being stacked on the first.
    if (auto* icon = dynamic_cast<engine::Sprite*>(button->getChildByTag(kIconTag))) {
        icon->setTexture(image);
        return;
    }
    engine::Sprite* icon = engine::Sprite::create(image);
    // A missing picture still gets a blank sprite under the tag, so a later refill has an icon to
    // give a texture to.
    if (!icon) icon = engine::Sprite::create();
    const engine::Size size = button->getContentSize();
    icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    if (index == 0) icon->setScale(iconBaseScale(0));
    button->addChild(icon, 0, kIconTag);
}

void OpHandlerForAtk::onSkillButton(int index, engine::ui::Button* button, const std::string& skillId,
                                    engine::ui::Widget::TouchEventType event) {
    engine::Node* icon = button ? button->getChildByTag(kIconTag) : nullptr;
    const float base = iconBaseScale(index);
    switch (event) {
    case engine::ui::Widget::TouchEventType::BEGAN:
        // Growth is relative to the resting scale: 1.5 becomes 1.65 on button 0, and 1 becomes 1.1
        // on the others.
        if (icon) icon->setScale(base * 1.1f);
        return;
    case engine::ui::Widget::TouchEventType::CANCELED:
        if (icon) icon->setScale(base);
        return;
    case engine::ui::Widget::TouchEventType::ENDED:
        break;
    default:
        return;
    }
    // The icon shrinks back before the checks below, so a release that is refused does not leave
    // it enlarged.
    if (icon) icon->setScale(base);
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    if (inputLocked() || !battle || !battle->isRunning() || !role) return;
    // The input is counted before the skill is tried, so it counts even if the fighter cannot use
    // the skill.
    if (role->needCheckOpForCombo) ++role->pendingComboInputs;
    // Button 6 asks the fighter again at release, because the id bound at the last refill may no
    // longer be the one that fits.
    role->useOneSkillWithIdIfPossible(index == kBothSidesButton ? role->getOneSkillIdToHitBothSide()
                                                                : skillId);
}

void OpHandlerForAtk::showSkillBtnsRefreshHint() {
    for (int i = 0; i < kBothSidesButton && i < static_cast<int>(skillBtns.size()); ++i) {
        engine::ui::Button* button = skillBtns[i];
        if (!button) continue;
        engine::Sprite* light = engine::Sprite::create(i == 0 ? "handleRocker/skillBtnBigLight.png"
                                                              : "handleRocker/skillBtnLight.png");
        if (!light) continue;
        const engine::Size size = button->getContentSize();
        light->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        button->addChild(light);
        // Starting at opacity 0 avoids a full-bright first frame. The two flashes take 4 x 0.25 =
        // 1 s, after which the light removes itself, so repeated hints leave no sprites behind.
        light->setOpacity(0);
        light->runAction(engine::Sequence::create(
            engine::FadeIn::create(0.25f), engine::FadeOut::create(0.25f), engine::FadeIn::create(0.25f),
            engine::FadeOut::create(0.25f), engine::RemoveSelf::create()));
    }
}

void OpHandlerForAtk::showSkillBtnsRefreshHintAndUpdateSkillBtns() {
    showSkillBtnsRefreshHint();
    // The 0.5 s is the length of the first flash, 0.25 in and 0.25 out, so the icons change
    // between the two flashes.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { updateSkillBtns(); })));
}

void OpHandlerForAtk::update(float) {
    engine::ui::Button* button = getSkillButton(kBothSidesButton);
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    if (!button || !role) return;
    const bool bothSides = role->checkIfCanUseHitBothSideSkill();
    // The button's visibility serves as the memory of the last state, so slow motion begins once
    // per appearance and not on every frame in which both sides are taken.
    if (bothSides && !button->isVisible()) {
        button->setVisible(true);
        std::function<void()> none;
        battle->beginSlowMotion(false, 0.5f, 0.5f, 0.01f, 1.f, 1.f, none);
    } else if (!bothSides && button->isVisible()) {
        button->setVisible(false);
    }
}

engine::ui::Button* OpHandlerForAtk::getSkillButton(int index) const {
    // Before initSkillBtns the list is empty and every index gives null, which update relies on to
    // do nothing.
    if (index < 0 || index >= static_cast<int>(skillBtns.size())) return nullptr;
    return skillBtns[index];
}
