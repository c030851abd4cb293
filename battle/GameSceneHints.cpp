// The hints that teach the controls: a text box, a pointing hand that taps, presses or slides, a combo tap
// counter, gesture arrows that show how to draw a skill's gesture and how far a press has come, and a click
// marker on a skill grid. The hint nodes are made hidden by the HUD set-up and belong to the battle layer;
// the operations here place, animate, show and hide them.
#include <algorithm>
#include <cmath>

#include "battle/BattleHud.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/OpInfoStruct.h"
#include "core/Platform.h"
#include "core/SpriteOrBlank.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widget.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace {
constexpr int kHintBoxZ = 140;
constexpr int kHintTextZ = 100;
// Marks the plain label in a text box, which showHintTextWithRichText looks up to hide. The same
// tag also marks the coloured spot in the skill hints, where updateSkillHintWithOpInfo finds it.
constexpr int kHintTextTag = 123;
constexpr int kHintText2Tag = 1;
constexpr float kHintFontSize = 35.f;
constexpr const char* kHintFont = "Helvetica";
constexpr float kHandOffset = 80.f;
constexpr float kPressHandOffset = 90.f;
constexpr int kGridClickHintZ = 137;
constexpr int kSkillHintZ = 126;
constexpr std::size_t kSkillHintIdLimit = 49;
// A full press is four steps of 0.2 s.
constexpr float kFullPressShare = 0.25f;

engine::Scale9Sprite* nineSliceOrBlank(const std::string& image) {
    // An image that cannot be loaded gives a sprite without a picture instead of null, so callers
    // can size and attach the result without a check.
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(image);
    return sprite ? sprite : engine::Scale9Sprite::create();
}
// Gesture kinds by colour: 0 blue, 1 green, 2 yellow, 3 red; `other` for any other kind.
engine::Color3B kindColour(int kind, engine::Color3B other) {
    switch (kind) {
    case 0:
        return engine::Color3B(0, 0, 255);
    case 1:
        return engine::Color3B(0, 255, 0);
    case 2:
        return engine::Color3B(255, 255, 0);
    case 3:
        return engine::Color3B(255, 0, 0);
    default:
        return other;
    }
}
// The engine rotates clockwise from +x; a gesture's arrow points along its vector.
float arrowRotation(engine::Vec2 v) {
    // atan2 is given x first, so it measures clockwise from +y, and subtracting 90 shifts the zero
    // to +x. A vector (1, 0) gives 0, and (0, 1) gives -90, a quarter turn anticlockwise.
    return static_cast<float>(std::atan2(v.x, v.y) / OpInfoStruct::kGesturePi * 180.0 - 90.0);
}
bool inPracticeBattle() {
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    return p && p->curBattleLevelInfo && p->curBattleLevelInfo->battleMode == "practice";
}
// Stops the hand, mirrors it per flip and raises it above and beside `pos`, where its taps land; returns the
// hand's horizontal offset toward the tap.
float raiseTapHand(engine::Sprite* hand, engine::Vec2 pos, bool flip) {
    // For pos (200, 300) without flip, d is -80 and the hand starts at (280, 220). tapDown then
    // moves it by (-80, +80), which lands exactly on pos. The caller must pass this d on to
    // tapDown and tapUp.
    const float d = flip ? kHandOffset : -kHandOffset;
    hand->stopAllActions();
    hand->setFlippedX(flip);
    hand->setPosition(engine::Vec2(pos.x - d, pos.y - kHandOffset));
    hand->setVisible(true);
    hand->setScale(1.f);
    return d;
}
engine::FiniteTimeAction* tapDown(float time, float dx) {
    return engine::Spawn::create(engine::MoveBy::create(time, engine::Vec2(dx, kHandOffset)),
                                 engine::ScaleTo::create(time, 0.8f));
}
engine::FiniteTimeAction* tapUp(float time, float dx) {
    // The exact reverse of tapDown's movement, so a loop of the two never drifts. Only the scale
    // differs from the start: it begins at 1 and then swings between 0.8 and 1.2.
    return engine::Spawn::create(engine::MoveBy::create(time, engine::Vec2(-dx, -kHandOffset)),
                                 engine::ScaleTo::create(time, 1.2f));
}
} // namespace

// ---- Text box

engine::Node* GameScene::showHintText(const std::string& text, engine::Vec2 pos, bool flip, int) {
    // The holder's origin is the centre of the box, and the label and background are both placed
    // around it. The box is sized from the label, so a label that could not be created still gives
    // a 150 by 100 box.
    engine::Node* holder = engine::Node::create();
    addChild(holder, kHintBoxZ);
    engine::Label* label = engine::Label::createWithSystemFont(text, kHintFont, kHintFontSize);
    engine::Size labelSize;
    if (label) {
        label->setTextColor(engine::Color4B(0, 0, 0, 255));
        label->setPosition(engine::Vec2());
        holder->addChild(label, kHintTextZ, kHintTextTag);
        labelSize = label->getContentSize();
    }
    engine::Scale9Sprite* background = nineSliceOrBlank("hintTextBg.png");
    const engine::Size boxSize(labelSize.width + 150.f, labelSize.height + 100.f);
    background->setContentSize(boxSize);
    // Only the background is mirrored. The label is its sibling, not its child, so the text stays
    // readable.
    if (flip) background->setScaleX(-1.f);
    holder->addChild(background);
    // pos.x is the box's left edge, or its right edge when flipped. A 250 by 40 label makes a 400
    // by 140 box; at pos (100, 200) with contentScale 1 its centre is (300, 270), or x = -100 when
    // flipped. Phones add 100 to y.
    const float half = flip ? -boxSize.width / 2 : boxSize.width / 2;
    float y = (pos.y + boxSize.height / 2) * contentScale;
    if (GM::Platform::isPhonePlatform()) y += 100.f;
    holder->setPosition(engine::Vec2(pos.x + half, y));
    // The previous box goes as the new one takes over, so the scene shows one box at a time and
    // hintBox refers to the latest.
    if (hintBox) hintBox->removeFromParent();
    hintBox = holder;
    return holder;
}

engine::Node* GameScene::showHintTextWithRichText(const std::string& text, engine::Vec2 pos,
                                                  const std::vector<RichTextInfoStruct>& parts) {
    // The plain text still matters when parts are given: its label is hidden but has already set
    // the box's size, so it should take about as much room as the localized parts together.
    engine::Node* holder = showHintText(text, pos, false, 0);
    if (parts.empty()) return holder;
    if (engine::Node* label = holder->getChildByTag(kHintTextTag)) label->setVisible(false);
    engine::ui::RichText* rich = engine::ui::RichText::create();
    int tag = 0;
    for (const RichTextInfoStruct& part : parts)
        rich->pushBackElement(engine::ui::RichElementText::create(
            tag++, part.color, 255, GM::Local::localString(part.text.c_str()), kHintFont, kHintFontSize));
    holder->addChild(rich, kHintTextZ);
    return holder;
}

engine::Node* GameScene::showHintText2(const std::string& text, engine::Vec2, bool, int) {
    // An existing box is reused: its text changes in place, without sliding in again. Only a new
    // box runs the entrance below.
    if (hintBox) {
        if (auto* label = dynamic_cast<engine::Label*>(hintBox->getChildByTag(kHintText2Tag)))
            label->setString(text);
        return hintBox;
    }
    engine::Node* holder = engine::Node::create();
    addChild(holder, kHintBoxZ);
    hintBox = holder;
    const float hudWidth = hud->getRoot() ? hud->getRoot()->getContentSize().width : getContentSize().width;
    engine::Node* value = findHudChild("value");
    const engine::Vec2 target(hudWidth / 2, (value ? value->getPositionY() : 0.f) - 200.f);
    engine::Sprite* background = spriteOrBlank("playerinfobar/remindbg.png");
    // The background starts just beyond the left edge and the label just beyond the right, and
    // both slide to the same target. With a HUD 1000 wide, a 400 wide background goes from x =
    // -200 to 500, while a 300 wide label goes from 1150 to 500.
    background->setPosition(engine::Vec2(-background->getContentSize().width / 2, target.y));
    holder->addChild(background);
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 40);
    auto slideIn = [target](engine::Node* node) {
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::EaseOut::create(engine::MoveTo::create(0.5f, target), 3.f)));
    };
    slideIn(background);
    if (label) {
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2(hudWidth + label->getContentSize().width / 2, target.y));
        holder->addChild(label, 0, kHintText2Tag);
        slideIn(label);
    }
    return holder;
}

// The removal is an action on the box itself. With several calls pending on one box, the shortest
// delay wins and the others disappear with the box.
void GameScene::hideHintText(float delay) {
    if (!hintBox) return;
    // A newer box removes this one, and this pending removal with it.
    hintBox->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                     if (!hintBox) return;
                                     // The member is cleared first, because removing the box can
                                     // release it together with the action that is running this
                                     // lambda. Nothing captured may be read after the removal.
                                     engine::Node* box = hintBox;
                                     hintBox = nullptr;
                                     box->removeFromParent();
                                 })));
}

// ---- Hand hints

void GameScene::showClickHint(engine::Vec2 pos, bool flip) {
    if (!hintHand) return;
    const float d = raiseTapHand(hintHand, pos, flip);
    hintHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        tapDown(0.3f, d), engine::CallFunc::create([this, pos] { addClickRipple(pos, 1.f); }),
        tapUp(0.3f, d))));
}

// Lowers the hand once and leaves it down. The ripples start only after it lands, and they run on
// the scene, not on the hand, so stopping the hand's actions does not end them; hidePressHint
// does.
void GameScene::showPressHint(engine::Vec2 pos, bool flip) {
    if (!hintHand) return;
    const float d = flip ? kPressHandOffset : -kPressHandOffset;
    hintHand->stopAllActions();
    hintHand->setVisible(true);
    hintHand->setFlippedX(flip);
    hintHand->setPosition(engine::Vec2(pos.x - d, pos.y - kPressHandOffset));
    hintHand->setScale(1.2f);
    hintHand->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.3f, engine::Vec2(d, kPressHandOffset)),
                              engine::ScaleTo::create(0.3f, 0.8f)),
        engine::CallFunc::create([this, pos] { beginShowRipple(pos, 1.f); })));
}

void GameScene::beginShowRipple(engine::Vec2 pos, float interval) {
    // Clearing the tag first keeps at most one ripple loop alive, whatever position it was started
    // for. The first ripple comes at once, since the wait follows it in the loop.
    stopActionByTag(kRippleTag);
    engine::Action* ripple = runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this, pos, interval] { addClickRipple(pos, interval); }),
        engine::DelayTime::create(interval))));
    ripple->setTag(kRippleTag);
}

void GameScene::hidePressHint() {
    if (hintHand) hintHand->setVisible(false);
    // Only the ripple: the layer also runs the win sequence, the lose view's delay and the chest's wait.
    stopActionByTag(kRippleTag);
}

// Ends both the single tap and the combo hint. The count and token have to be hidden here, because
// stopping the hand in mid-combo also cancels the step that would have hidden them.
void GameScene::hideClickHint() {
    if (hintHand) {
        hintHand->setVisible(false);
        hintHand->stopAllActions();
    }
    if (comboNumberLabel) comboNumberLabel->setVisible(false);
    if (clickNumToken) clickNumToken->setVisible(false);
}

void GameScene::showSlideHint(engine::Vec2 from, engine::Vec2 to, float time, bool flip, bool repeat,
                              std::function<void()> done) {
    // Both nodes are needed; without either, nothing is shown and done is not called.
    if (!hintHand || !slideHintArrow) return;
    hintHand->stopAllActions();
    const engine::Vec2 v = to - from;
    const float width = slideHintArrow->getContentSize().width;
    // The arrow is stretched to the length of the slide. From (100, 100) to (400, 500) the length
    // is 500, so an image 250 wide is scaled by 2. A width of zero is skipped to avoid dividing by
    // it.
    if (width > 0.f) slideHintArrow->setScaleX(v.length() / width);
    slideHintArrow->setRotation(arrowRotation(v));
    slideHintArrow->setPosition(from);
    slideHintArrow->setVisible(true);
    hintHand->setFlippedX(flip);
    hintHand->setPosition(from);
    hintHand->setVisible(true);
    if (repeat) {
        // Place puts the hand back at the start after each pass; without it the relative moves
        // would add up and carry the hand away.
        hintHand->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(time, v), engine::Place::create(from))));
        // In a loop, done runs beside the repetition, so it fires once, after the first pass, and
        // not on every round. It is still an action of the hand, so hideSlideHint cancels it if it
        // comes sooner.
        if (done)
            hintHand->runAction(engine::Sequence::create(engine::DelayTime::create(time),
                                                         engine::CallFunc::create(std::move(done))));
    } else {
        hintHand->runAction(engine::Sequence::create(
            engine::MoveBy::create(time, v), engine::Place::create(from), engine::CallFunc::create([done] {
                if (done) done();
            })));
    }
}

void GameScene::hideSlideHint() {
    if (slideHintArrow) slideHintArrow->setVisible(false);
    if (!hintHand) return;
    hintHand->setVisible(false);
    hintHand->stopAllActions();
}

// Taps several times while counting, hides everything for the pause, then starts again. Three taps
// with a step of 0.1 s and a pause of 1 s make a round of 3 x 0.2 + 1 = 1.6 s.
void GameScene::showComboClickHint(engine::Vec2 pos, bool flip, float taps, float step, float pause) {
    if (!hintHand) return;
    const float d = raiseTapHand(hintHand, pos, flip);
    engine::Label* count = comboNumberLabel;
    engine::Sprite* token = clickNumToken;
    if (count) {
        count->setPosition(hintHand->getPosition() + engine::Vec2(90.f, 50.f));
        if (token)
            token->setPosition(count->getPosition() + engine::Vec2(-0.6f * token->getContentSize().width,
                                                                   token->getContentSize().height));
    }
    std::vector<engine::FiniteTimeAction*> steps;
    // taps is a float and the loop rounds it up: 2.5 gives three taps. Zero or less gives none,
    // leaving only the hide, the pause and the show.
    for (int i = 0; static_cast<float>(i) < taps; ++i) {
        steps.push_back(tapDown(step, d));
        steps.push_back(engine::CallFunc::create([this, pos, count, token, i] {
            addClickRipple(pos, 1.f);
            if (token) token->setVisible(true);
            if (!count) return;
            count->setVisible(true);
            count->setString(std::to_string(i + 1));
            count->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.2f),
                                                      engine::ScaleTo::create(0.08f, 1.f)));
        }));
        steps.push_back(tapUp(step, d));
    }
    engine::Sprite* hand = hintHand;
    steps.push_back(engine::CallFunc::create([count, token, hand] {
        if (count) count->setVisible(false);
        if (token) token->setVisible(false);
        hand->setVisible(false);
    }));
    steps.push_back(engine::DelayTime::create(pause));
    // Brings back only the hand. The count and token stay hidden until the first tap of the new
    // round lands and sets the number to 1 again.
    steps.push_back(engine::Show::create());
    hintHand->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

void GameScene::addClickHintForSkillGrid(engine::Vec2 pos, float time) {
    engine::Node* panel = pos.x < screenWidth / 2 ? gridClickHintPanels[0] : gridClickHintPanels[1];
    if (!panel) return;
    // Both sides take their cell size from the first panel when it exists, so the marks on the
    // second panel assume the same dimensions.
    const engine::Node* sizing = gridClickHintPanels[0] ? gridClickHintPanels[0] : panel;
    const float cellW = sizing->getContentSize().width / 3, cellH = sizing->getContentSize().height / 3;
    if (cellW <= 0.f || cellH <= 0.f) return;
    const engine::Vec2 local = panel->convertToNodeSpace(pos);
    // With a panel 300 wide each cell is 100, so a local x of 130 gives column 1 and a mark
    // centred at 150. Clamping puts a point outside the grid into the nearest border cell: -40
    // goes to column 0 and 330 to column 2.
    const int column = std::clamp(static_cast<int>(local.x / cellW), 0, 2);
    const int row = std::clamp(static_cast<int>(local.y / cellH), 0, 2);
    engine::Sprite* mark = spriteOrBlank("skillGridClickHint.png");
    mark->setPosition(
        engine::Vec2((static_cast<float>(column) + 0.5f) * cellW, (static_cast<float>(row) + 0.5f) * cellH));
    panel->addChild(mark, kGridClickHintZ);
    // The mark removes itself once it has grown and faded, so repeated hints leave no nodes on the
    // panel.
    mark->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(time, 1.5f), engine::FadeOut::create(time)),
        engine::RemoveSelf::create()));
}

void GameScene::showUseThrowingWeaponHint() {
    if (!throwWeaponButton || !throwWeaponButton->getParent()) return;
    const engine::Size size = throwWeaponButton->getContentSize();
    const engine::Vec2 centre =
        throwWeaponButton->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The button may sit under a different parent, so its centre goes through world space into
    // this layer's space, where showClickHint places the hand.
    showClickHint(convertToNodeSpace(centre), true);
}

// ---- Gesture hints

engine::Node* GameScene::addOneOpHintWithOpInfo(OpInfoStruct op, int drawOrder, bool withHand) {
    // Builds one of two variants. With a hand it demonstrates a gesture, using an end mark and a
    // moving hand; without one it tracks the current press, using a fill bar and a shining dot.
    // The update method finds these parts by tag, so tags and variant must match there.
    engine::Node* hint = engine::Node::create();
    hint->setVisible(false);
    if (baseLayer) baseLayer->addChild(hint, drawOrder);
    engine::Scale9Sprite* arrow = nineSliceOrBlank("res/curOpHintArrowBg.png");
    // The anchor at the tail keeps the arrow's start on the hint's origin while the update method
    // stretches and rotates it.
    arrow->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    arrow->setOpacity(150);
    hint->addChild(arrow, 126, kOpHintArrowTag);
    if (!withHand) {
        engine::ProgressTimer* fill = engine::ProgressTimer::create(spriteOrBlank("res/curOpHintArrow.png"));
        fill->setType(engine::ProgressTimer::Type::BAR);
        fill->setAnchorPoint(engine::Vec2(0.f, 0.f));
        // The midpoint at the left and a change rate along x only make the bar grow from the
        // arrow's tail to its tip.
        fill->setMidpoint(engine::Vec2(0.f, 0.5f));
        fill->setBarChangeRate(engine::Vec2(1.f, 0.f));
        fill->setVisible(false);
        arrow->addChild(fill, 0, kOpHintFillTag);
    }
    engine::Sprite* dot = spriteOrBlank(withHand ? "res/curOpHintDotBg.png" : "res/curOpHintDot.png");
    dot->setVisible(false);
    hint->addChild(dot, 127, kOpHintDotTag);
    if (withHand) {
        engine::Sprite* end = spriteOrBlank("res/skillHint.png");
        end->setScale(0.3f);
        end->setPosition(op.vector);
        hint->addChild(end, 127, kOpHintEndTag);
        // The hand gets a holder so that mirroring the holder flips both the picture and the path
        // the hand travels within it.
        engine::Node* handHolder = engine::Node::create();
        handHolder->addChild(spriteOrBlank("novice/hand.png"), 0, 1);
        hint->addChild(handHolder, 128, kOpHintHandTag);
    } else {
        engine::Sprite* shining = spriteOrBlank("res/curOpHintDotShining.png");
        shining->setVisible(false);
        hint->addChild(shining, 127, kOpHintShiningTag);
    }
    updateOneOpHintWithOpInfo(hint, op, withHand, false, true);
    return hint;
}

void GameScene::updateOneOpHintWithOpInfo(engine::Node* hint, OpInfoStruct op, bool withHand, bool mirrored,
                                          bool animateHand) {
    if (!hint || !mainRole) return;
    // The position is copied from the main role, not attached to it, so the hint follows the role
    // only as often as this method is called.
    hint->setPosition(mainRole->getPosition());
    const engine::Vec2 v = op.vector;
    const engine::Vec2 shown(mirrored ? -v.x : v.x, v.y);
    if (engine::Node* arrow = hint->getChildByTag(kOpHintArrowTag)) {
        // The nine-slice is resized, not scaled, so its ends keep their shape at any gesture
        // length.
        arrow->setContentSize(engine::Size(v.length(), arrow->getContentSize().height));
        const float a = arrowRotation(v);
        // For v = (1, 1) the angle is -45, and mirrored it becomes 225. That is the same direction
        // as the -135 which (-1, 1) gives directly.
        arrow->setRotation(mirrored ? 180.f - a : a);
        arrow->setVisible(true);
    }
    // A level of 2 gives a share of 0.5 and puts the dot halfway along the gesture. From level 4
    // on the share stays at 1, so the dot never passes the arrow's tip.
    const float share = std::min(op.timeLevelValue * kFullPressShare, 1.f);
    engine::Node* dot = hint->getChildByTag(kOpHintDotTag);
    if (dot) dot->setPosition(shown * share);
    if (withHand) {
        engine::Node* handHolder = hint->getChildByTag(kOpHintHandTag);
        if (handHolder) handHolder->setScaleX(mirrored ? -1.f : 1.f);
        if (engine::Node* end = hint->getChildByTag(kOpHintEndTag)) {
            end->setPosition(shown);
            end->setColor(kindColour(op.opType, engine::Color3B(255, 0, 0)));
        }
        engine::Node* hand = handHolder ? handHolder->getChildByTag(1) : nullptr;
        // With animateHand false a running loop goes on undisturbed, so frequent updates do not
        // send the hand back to its start.
        if (animateHand && hand) {
            hand->stopAllActions();
            hand->setPosition(engine::Vec2());
            // The loop hides and shows the hand by toggling, so it must begin visible. If the old
            // loop was stopped during its hidden pause, the toggles would otherwise work the wrong
            // way round.
            hand->setVisible(true);
            hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveTo::create(op.timeLevelValue * OpInfoStruct::kTimeLevelStep, v),
                engine::ToggleVisibility::create(), engine::Place::create(engine::Vec2()),
                engine::DelayTime::create(1.f), engine::ToggleVisibility::create())));
        }
        return;
    }
    engine::Node* shining = hint->getChildByTag(kOpHintShiningTag);
    if (shining) shining->setPosition(shown * share);
    if (engine::Node* arrow = hint->getChildByTag(kOpHintArrowTag))
        if (auto* fill = dynamic_cast<engine::ProgressTimer*>(arrow->getChildByTag(kOpHintFillTag)))
            fill->setPercentage(share * 100.f);
    if (inPracticeBattle() && hint->isVisible()) {
        if (dot) dot->setVisible(true);
        if (shining) shining->setVisible(false);
    }
}

void GameScene::showCurOpHintArrowWithOpInfo() {
    if (!opHintNode || !mainRole) return;
    // Made visible before the update, because the practice branch there shows the dot only on a
    // visible hint.
    opHintNode->setVisible(true);
    updateOneOpHintWithOpInfo(opHintNode, mainRole->getOpInfoForManualMode(nullptr), false, false, false);
}

engine::Node* GameScene::addSkillHintWithOpInfo2(OpInfoStruct op, SkillInfo* skill) {
    // The hint becomes a child of the main role, so it moves along with the role without updates.
    // It is also listed in skillHints, which is how cleanSkillHints finds it.
    if (!mainRole || !skill) return nullptr;
    engine::Node* hint = engine::Node::create();
    engine::Sprite* mark = spriteOrBlank("res/skillHint.png");
    mark->setScale(0.3f);
    mark->setColor(kindColour(op.opType, engine::Color3B(0, 0, 255)));
    hint->addChild(mark, 0, kHintTextTag);
    // The label shows what follows the first underscore: "ab_cd_e" becomes "cd_e", and a name
    // without one is shown whole. The name is shortened before the search, so an underscore beyond
    // the limit has no effect.
    const std::string id = skill->name.substr(0, kSkillHintIdLimit);
    const std::size_t cut = id.find('_');
    if (engine::Label* label = engine::Label::createWithSystemFont(
            cut == std::string::npos ? id : id.substr(cut + 1), "Arial", 15)) {
        label->setTextColor(engine::Color4B(255, 0, 0, 255));
        hint->addChild(label);
    }
    hint->setPosition(op.vector);
    mainRole->addChild(hint, kSkillHintZ);
    skillHints.push_back(hint);
    return hint;
}

void GameScene::addOpInfoHintForAllSkills() {
    addOpInfoHintForSkills(kAnyGestureKind);
}

void GameScene::addOpInfoHintForSkills(int kind) {
    // Old hints go first, so calling this again with another kind replaces the set instead of
    // adding to it. That happens even when there is no main role.
    cleanSkillHints();
    if (!mainRole) return;
    for (const std::string& id : mainRole->skillIds) {
        SkillInfo* skill = mainRole->getOneSkillInfoWithSkillId(id);
        if (!skill) continue;
        const OpInfoStruct op = skill->getStandardOpInfo();
        if (kind == kAnyGestureKind || op.opType == kind) addSkillHintWithOpInfo2(op, skill);
    }
}

void GameScene::cleanSkillHints() {
    for (engine::Node* hint : skillHints)
        hint->removeFromParent();
    // The list is emptied together with the removal, so the next clean-up does not go over nodes
    // that have already been taken down.
    skillHints.clear();
}

// Moves and recolours an existing hint but leaves its label alone, so it suits a changed gesture
// of the same skill. An unknown kind falls back to blue, as it does when the hint is created.
void GameScene::updateSkillHintWithOpInfo(engine::Node* hint, OpInfoStruct op) {
    if (!hint) return;
    hint->setPosition(op.vector);
    if (engine::Node* mark = hint->getChildByTag(kHintTextTag))
        mark->setColor(kindColour(op.opType, engine::Color3B(0, 0, 255)));
}
