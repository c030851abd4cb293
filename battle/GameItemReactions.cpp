// How props answer a fighter's slam or kick by their type (boxes open, poles fall, ropes and gongs swing,
// bamboo topples, stones fall off the bridge, the dart shoots), the contents pictures of steamers and tables,
// idle decorations, and the item's small looks and tests.
#include <algorithm>
#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/SceneObject.h"
#include "core/GameGlobals.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "fighter/FighterRolls.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

float roll() {
    return static_cast<float>(fighter_rules::unitRoll());
}

// Gives a whole number from 0 to modulo - 1 as a float, so 361 covers a full turn with both ends.
// The modulo must not be 0. openBox also uses it for a sideways offset, not just for angles.
float arcDegrees(uint32_t modulo) {
    return static_cast<float>(engine::Random::arc4random() % modulo);
}

// A file that fails to load gives an empty sprite instead of null, so callers can hang further
// sprites on the result without a check.
engine::Sprite* decorationSprite(const char* file, engine::Vec2 anchor, engine::Vec2 position) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return sprite;
}

} // namespace

// ---- Smash and kick ---------------------------------------------------------------------------------------

void GameItem::receiveSmash(int d) {
    // An item already in motion, or one with a trigger set, ignores the slam. The flag is raised
    // before anything else, so a repeated hit during the reaction stops here.
    if (flying || trigger) return;
    flying = true;
    // Keeps the item alive until the method returns, since its members are still read after
    // removeFromBattle.
    engine::RefGuard keep(this);
    if (category == "bamboo") {
        if (spinePlayer) {
            spinePlayer->setAnimation(0, "shake", false);
            spinePlayer->setTimeScale(1.f);
        }
        // Bamboo of this category stays in the battle, so its flag has to be lowered again: for
        // three seconds further slams are ignored, then it can shake anew.
        scheduleOnce([this](float) { flying = false; }, 3.f, kTrimTimer);
        if (battleLayer) battleLayer->GameItemReceivedAction(this);
        return;
    }
    engine::Vec2 v = speed;
    // True means the type has dealt with the slam itself, and the ordinary breaking below is
    // skipped. The speed passed in is a local copy, so the item's own speed is untouched here.
    if (needSpecifyProcess(d, v)) return;
    removeFromBattle();
    if (SceneObject::canExploded(itemType)) {
        engine::Node* parent = getParent();
        if (engine::Node* fragments = SceneObject::createObject(this, itemType); fragments && parent)
            parent->addChild(fragments, kBreakZ);
    }
    // The type is read again here on purpose: a box of type 43 has become type 44 in openBox by
    // now, so sound, fragments and contents all follow the new type.
    playSoundEffect(itemType);
    if (SceneObject::isParentContentsType(itemType)) breakChildren();
}

// Returns true when the reaction is complete and the caller must stop, false when the caller
// should carry on with its usual handling. The speed is passed by reference so that a type can
// change how it flies. receiveSmash calls this with flying already true, which is how the branches
// that test the flag tell a slam from a call made on a resting item.
bool GameItem::needSpecifyProcess(int d, engine::Vec2& v) {
    const float dir = static_cast<float>(d);
    switch (itemType) {
    case 14:
        // The smoke is a decoration added by checkSpecifyAniamtion. It goes first, then the item
        // breaks in the ordinary way.
        if (!decorations.empty()) {
            decorations.at(0)->removeFromParent();
            decorations.clear();
        }
        return false;
    case 40:
        if (flying) {
            flying = false;
            return true;
        }
        return false;
    case 41:
    case 64:
        // These types do not react at all. Lowering the flag leaves them ready for the next hit,
        // as receiveSmash has just raised it.
        flying = false;
        return true;
    case 43:
        openBox();
        return false;
    case 50:
        fallPole();
        return true;
    case 54:
        // A slam leaves the rope hanging and only lowers the flag again. The swing is for calls
        // that come with the flag down.
        if (flying) {
            flying = false;
            return true;
        }
        swingRope(dir);
        return true;
    case 56:
    case 57:
    case 58:
        toppleBamboo(dir);
        return true;
    case 59:
    case 60:
    case 61:
    case 105:
    case 106:
    case 107:
    case 108:
        if (flying) {
            flying = false;
            return true;
        }
        // A landing height far below the floor lets the stone drop past it instead of coming to
        // rest, while the doubled sideways speed carries it clear.
        baseLine = -100.f;
        v.x *= 2.f;
        return false;
    case 62:
        if (flying) {
            flying = false;
            return true;
        }
        shootDart(v);
        return false;
    case 63:
        swingGong();
        return true;
    default:
        return false;
    }
}

void GameItem::openBox() {
    if (picture) picture->setTexture(std::string("items/ver20bmboxempty.png"));
    // Changing the type marks the box as open, so the case for type 43 cannot match a second time.
    // This happens before the early returns below, so the box counts as opened even when no lids
    // can be shown.
    itemType = 44;
    engine::Node* parent = getParent();
    if (!parent) return;
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("items/ver20bmbox_2.png", 29);
    if (!batch) return;
    parent->addChild(batch, getLocalZOrder());
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* lid = engine::Sprite::create("items/ver20bmbox_2.png");
        if (!lid) lid = engine::Sprite::create();
        // The offset runs from -49 to 50, so the five lids start spread across the middle of the
        // box, at 30 percent of its height.
        const engine::Vec2 start = getPosition() + engine::Vec2(50.f - arcDegrees(100), height * 0.3f);
        lid->setPosition(start);
        lid->setRotation(arcDegrees(361));
        batch->addChild(lid);
        const float r1 = roll(), r2 = roll(), r3 = roll(), r4 = roll(), r5 = roll();
        engine::BezierConfig path;
        // The roll shifts the landing point around the start, and the height around baseLine. For
        // example, r1 = 0.7 lands 60 to the right, and r3 = 0.3 lands 10 above the base line.
        path.endPosition = engine::Vec2((r1 - 0.5f) * 300.f + start.x, (0.5f - r3) * 50.f + baseLine);
        // Both control points share one place, halfway along and above the start, which gives a
        // simple arc. With r2 = 0.5 it lies 90 above the start.
        path.controlPoint_1 = path.controlPoint_2 =
            engine::Vec2((start.x + path.endPosition.x) / 2.f, start.y + 50.f + r2 * 80.f);
        lid->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::BezierTo::create(r4 * 0.3f + 0.5f, path), 1.1f),
            engine::FadeOut::create(r5 * 0.5f), engine::RemoveSelf::create()));
    }
}

// Sways the upper pole for 0.4 seconds, then tips it to 110 degrees in another half second. Relies
// on the order in which checkSpecifyAniamtion fills decorations: the upper pole must be the first
// entry.
void GameItem::fallPole() {
    removeFromBattle();
    if (decorations.empty()) return;
    // The reference is taken before the erase, which drops the list's own hold on the pole. Once
    // it is out of the list, the pole is spared the fade that the lines and lanterns get after the
    // fall.
    engine::RefPtr<engine::Node> upper = decorations.at(0);
    decorations.erase(0);
    upper->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.1f, 5.f), engine::RotateTo::create(0.2f, -10.f),
         engine::RotateTo::create(0.1f, 5.f),
         engine::CallFunc::create([] { SoundManager::sharedManager()->play(std::string("pole.wav")); }),
         engine::RotateTo::create(0.5f, 110.f), engine::CallFunc::create([this] {
             for (engine::Node* node : decorations)
                 node->runAction(
                     engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
             decorations.clear();
         })}));
}

void GameItem::swingRope(float d) {
    if (!picture) return;
    // Moves the pivot to the top edge, and the position with it, so the picture swings from where
    // it hangs and does not jump. Running actions are stopped so that two swings never fight over
    // the rotation.
    picture->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    picture->setPosition(engine::Vec2(width * 0.5f, height));
    picture->stopAllActions();
    picture->setRotation(0.f);
    engine::Vector<engine::FiniteTimeAction*> steps;
    steps.pushBack(engine::RotateTo::create(0.3f, -5.f * d));
    // Each swing is one degree smaller than the last and on the other side, ending at rest. With d
    // = 1 the rope goes to -5, 9, -8, 7 and so on down to 0, in 5.3 seconds altogether.
    static const float kSwings[] = {9.f, -8.f, 7.f, -6.f, 5.f, -4.f, 3.f, -2.f, 1.f, 0.f};
    for (float k : kSwings)
        steps.pushBack(engine::RotateTo::create(0.5f, k * d));
    // receiveSmash turns hits away while trigger is set, so it is cleared only when the rope hangs
    // still.
    steps.pushBack(engine::CallFunc::create([this] { trigger = nullptr; }));
    picture->runAction(engine::Sequence::create(steps));
}

void GameItem::toppleBamboo(float d) {
    SoundManager::sharedManager()->play(std::string("falldown.wav"));
    removeFromBattle();
    if (!picture) return;
    // Types 56, 57 and 58 map to 0, 1 and 2, picking a slightly different resting angle for each.
    // The clamp keeps any other type inside the tables.
    const int k = std::clamp(itemType - 56, 0, 2);
    static const float kRight[] = {-96.f, -92.f, -89.f};
    static const float kLeft[] = {82.f, 88.f, 90.f};
    const bool right = d >= 1.f;
    const float a = right ? kRight[k] : kLeft[k];
    const engine::Vec2 m = right ? engine::Vec2(1000.f, 0.f) : engine::Vec2(-1000.f, 64.f);
    // Pivots on the bottom left corner, so that the stem tips over from its foot.
    picture->setAnchorPoint(engine::Vec2());
    picture->setPosition(engine::Vec2());
    engine::Vector<engine::FiniteTimeAction*> steps;
    steps.pushBack(engine::EaseIn::create(engine::RotateTo::create(0.8f, a), 3.f));
    for (int i = 0; i < 5; ++i) {
        // Five shrinking bounces follow the fall. Type 56 hit to the right rests at -96: the first
        // bounce lifts it to -91 in 0.3 seconds and drops it back, the last lifts it to -95 in
        // 0.14. Hit to the left it rests at 82 and first lifts to 77.
        const float t = 0.3f - 0.04f * static_cast<float>(i);
        const float s = static_cast<float>(5 - i);
        const float over = static_cast<float>(static_cast<int>(right ? a + s : a - s));
        steps.pushBack(engine::EaseOut::create(engine::RotateTo::create(t, over), 3.f));
        steps.pushBack(engine::EaseIn::create(engine::RotateTo::create(t, a), 3.f));
    }
    // The slide runs beside the rotation, not after it, and lasts exactly as long as the first
    // fall, so the bounces happen in place.
    picture->runAction(engine::MoveBy::create(0.8f, m));
    picture->runAction(engine::Sequence::create(steps));
}

void GameItem::shootDart(engine::Vec2& v) {
    baseLine = GM::RolesPosY + 50.f;
    // The flight is level: height is dropped from the speed, and gravity is switched off so
    // nothing pulls it down again.
    v = engine::Vec2(v.x * 2.f, 0.f);
    ignoreGravity = true;
    // The two angles lie 180 degrees apart, so the tip faces the way the dart flies.
    runAction(engine::RotateTo::create(0.3f, v.x > 0.f ? -118.f : 62.f));
    // Only the height is eased: the kick's speed carries the dart along x from the first frame.
    runAction(engine::MoveBy::create(0.3f, engine::Vec2(0.f, GM::RolesPosY + 50.f - getPositionY())));
    playSoundEffect(62);
}

void GameItem::swingGong() {
    if (picture) {
        picture->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        picture->setPosition(engine::Vec2(width * 0.5f, height));
        picture->stopAllActions();
        picture->setRotation(0.f);
        engine::Vector<engine::FiniteTimeAction*> steps;
        steps.pushBack(engine::RotateTo::create(0.5f, 5.f));
        float magnitude = 10.f, sign = -1.f;
        // Each half-second swing is 0.2 degrees smaller and on the other side: -9.8, 9.6, -9.4 and
        // on to -0.2. That makes 49 swings, and about 25 seconds with the first one.
        while (magnitude > 0.3f) {
            magnitude -= 0.2f;
            steps.pushBack(engine::RotateTo::create(0.5f, sign * magnitude));
            sign = -sign;
        }
        steps.pushBack(engine::CallFunc::create([this] {
            // Both flags block receiveSmash, so the gong takes no further slam until the swinging
            // has died down.
            trigger = nullptr;
            flying = false;
        }));
        picture->runAction(engine::Sequence::create(steps));
    }
    SoundManager::sharedManager()->play(std::vector<std::string>{"gong1.mp3", "gong2.mp3"});
}

// ---- Decorations and contents -----------------------------------------------------------------------------

void GameItem::checkSpecifyAniamtion() {
    switch (itemType) {
    case 14:
        if (engine::ParticleSystemQuad* smoke = engine::ParticleSystemQuad::create("desert/smoke.plist")) {
            smoke->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
            smoke->setPosition(engine::Vec2(63.f, 75.f));
            // A child of the item, placed in its coordinates, so the smoke moves with it. It is
            // kept in decorations so that needSpecifyProcess can remove it.
            addChild(smoke);
            decorations.pushBack(smoke);
        }
        break;
    case 50: {
        // The parts hang from each other: pole, line, lantern, second line, second lantern.
        // Turning the pole therefore swings the whole chain, which fallPole depends on.
        engine::Sprite* upper = decorationSprite("items/smpole2.png", {1.f, 0.f}, {37.f, 244.f});
        addChild(upper);
        engine::Sprite* line1 = decorationSprite("items/smline.png", {0.f, 1.f}, {26.f, 722.f});
        upper->addChild(line1);
        engine::Sprite* lantern1 = decorationSprite("items/smlantern.png", {0.f, 1.f}, {0.f, 40.f});
        line1->addChild(lantern1);
        engine::Sprite* line2 = decorationSprite("items/smline.png", {0.f, 1.f}, {120.f, 46.f});
        lantern1->addChild(line2, -1);
        engine::Sprite* lantern2 = decorationSprite("items/smlantern.png", {0.f, 1.f}, {0.f, 40.f});
        line2->addChild(lantern2);
        for (engine::Node* node : {static_cast<engine::Node*>(upper), static_cast<engine::Node*>(line1),
                                   static_cast<engine::Node*>(line2), static_cast<engine::Node*>(lantern1),
                                   static_cast<engine::Node*>(lantern2)})
            decorations.pushBack(node);
        break;
    }
    case 78:
        if (picture) {
            engine::Animation* frames = engine::Animation::create();
            for (int i = 1; i <= 5; ++i)
                frames->addSpriteFrameWithFile("items/pgflag/" + std::to_string(i) + ".png");
            frames->setDelayPerUnit(0.1f);
            picture->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
        }
        break;
    case 87:
        if (engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create("desert/fire.plist")) {
            fire->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
            // The fire is added to the item's parent, not to the item, so its position is in the
            // parent's coordinates and it does not follow the item later.
            fire->setPosition(getPosition() + engine::Vec2(-17.f, 10.f));
            if (engine::Node* parent = getParent()) parent->addChild(fire, getLocalZOrder() + 1);
        }
        break;
    default:
        break;
    }
}

void GameItem::addContainerItems(int contents, engine::Node* layer) {
    if (!layer) return;
    // Types other than 12 and 6 keep a count of 0 and get no pieces.
    int count = 0;
    engine::Vec2 centre, spread;
    if (itemType == 12) {
        count = 14;
        centre = engine::Vec2(0.f, 57.f);
        spread = engine::Vec2(75.f, 15.f);
    } else if (itemType == 6) {
        count = 30;
        centre = engine::Vec2(0.f, 48.f);
        spread = engine::Vec2(160.f, 15.f);
    }
    const std::string file = SceneObject::textureName(contents);
    for (int i = 0; i < count; ++i) {
        const float r1 = roll(), r2 = roll();
        engine::Sprite* piece = file.empty() ? nullptr : engine::Sprite::create(file);
        if (!piece) piece = engine::Sprite::create();
        // A roll of 0.5 lands on the centre and the ends of the range on the edges: type 12
        // spreads 75 to each side and 15 up and down. The pieces belong to the layer, so
        // containerSprites is the item's only link to them.
        piece->setPosition(getPosition() + centre +
                           engine::Vec2(spread.x - 2.f * spread.x * r1, spread.y - 2.f * spread.y * r2));
        piece->setRotation(arcDegrees(361));
        layer->addChild(piece, getLocalZOrder());
        containerSprites.pushBack(piece);
    }
}

void GameItem::dropContainerItem() {
    for (engine::Sprite* piece : containerSprites) {
        const engine::Vec2 at = piece->getPosition();
        const float r1 = roll(), r2 = roll(), r3 = roll(), r4 = roll(), r5 = roll(), r6 = roll();
        engine::BezierConfig path;
        path.endPosition = engine::Vec2(at.x + (r1 - 0.5f) * 300.f, 120.f + (0.5f - r3) * 50.f);
        path.controlPoint_1 = path.controlPoint_2 =
            engine::Vec2((at.x + path.endPosition.x) / 2.f, at.y + 50.f + r2 * 80.f);
        const float turn = (0.5f - r5) * 360.f;
        const float period = r6 * 0.5f + 0.5f;
        piece->runAction(engine::RepeatForever::create(engine::RotateBy::create(period, turn)));
        // Matches the slide to the spin so the piece seems to roll: the distance is its edge
        // travelled per degree, times the turning speed, times the three seconds of the move. A
        // piece 36 wide turning 90 degrees in 0.75 seconds rolls about 113.
        const float roll3s = turn * (piece->getContentSize().width * 3.14159265f / 360.f) / period * 3.f;
        // RemoveSelf ends the piece's life and with it the endless spin started above.
        piece->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.01f),
             engine::EaseOut::create(engine::BezierTo::create(r4 * 0.3f + 0.5f, path), 1.1f),
             engine::MoveBy::create(3.f, engine::Vec2(roll3s, 0.f)), engine::RemoveSelf::create()}));
    }
    // The running actions finish without the list. Emptying it means a second call finds nothing
    // to drop.
    containerSprites.clear();
}

void GameItem::setContentItems(const engine::Vector<GameItem*>& items) {
    // Items whose type holds no contents ignore the list silently.
    if (SceneObject::isParentContentsType(itemType)) contentItems = items;
}

// ---- Looks ------------------------------------------------------------------------------------------------

void GameItem::playerEnterNearRange(float distance) {
    if (!picture) return;
    // Fades the picture as the player comes close. At 250 or more it is opaque, at 235 x is 0.3
    // and the opacity about 178, and from 225 inward it stays at half, 127.
    const float x = (250.f - distance) / 50.f;
    const float opacity = x < 0.f ? 255.f : (1.f - std::min(x, 0.5f)) * 255.f;
    picture->setOpacity(static_cast<uint8_t>(opacity));
}

void GameItem::setHighLighted(bool on) {
    // A steady highlight replaces a flash: the flag set by showFlashEffect is cleared first.
    flashing = false;
    setupShader(false, {0.f, 0.f, on ? 0.1f : 0.f});
}

void GameItem::showFlashEffect(float period) {
    flashing = true;
    // A shorter period gives a faster flash: 0.5 gives a speed of 0.2. Zero or negative periods
    // give 0 instead of a division by zero.
    flashSpeed = period > 0.f ? 0.1f / period : 0.f;
    flashValue = 0.f;
}

void GameItem::addShadow() {
    // At most one shadow per item. If the image fails to load the pointer stays null, and a later
    // call tries again.
    if (shadow) return;
    shadow = engine::Sprite::create("playerShadow.png");
    if (!shadow) return;
    const engine::Size size = shadow->getContentSize();
    shadow->setPosition(engine::Vec2(0.f, -10.f));
    // Stretches the image to the item's width and a fixed height of 30. A 60 wide image under a
    // 120 wide item is scaled by 2.
    if (size.width > 0.f) shadow->setScaleX(width / size.width);
    if (size.height > 0.f) shadow->setScaleY(30.f / size.height);
    addChild(shadow, kShadowZ);
}

// ---- Tests ------------------------------------------------------------------------------------------------

bool GameItem::checkIfPosIsWithinItem(engine::Vec2 p) const {
    const engine::Vec2 at = getPosition();
    // Pillars match at any height within 50 to either side. Other items use their own size around
    // the position as centre, and a point exactly on the edge is outside.
    if (hasTag("pillar")) return std::fabs(p.x - at.x) < 50.f;
    return std::fabs(p.x - at.x) < width / 2 && std::fabs(p.y - at.y) < height / 2;
}

bool GameItem::checkIfIsValidForTagRequirement(const std::vector<std::string>& required) const {
    // all_of is true for an empty list, so without this test a skill that names no tags would
    // match every item.
    if (required.empty()) return false;
    return std::all_of(required.begin(), required.end(), [this](const std::string& t) { return hasTag(t); });
}

bool GameItem::checkIfIsValidForSkillUseRange(const SkillInfo* skill) const {
    // Compares lengths only: a range from 40 to 100 needs a usable length of at least 60. Without
    // a skill the answer is false.
    return skill && usableLength >= skill->useItemEndRange - skill->useItemStartRange;
}
