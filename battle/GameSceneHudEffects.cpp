// Short HUD effects: the kungfu-icon flash when the fighter takes up a book, and three one-shot prize
// effects (a box that bursts and throws out props, a cool-down ring around the fighter, an hourglass that
// turns and flies to the clock). At most one box or cool-down ring, and one hourglass, play at a time.
#include <vector>

#include "battle/BattleHud.h"
#include "battle/GameScene.h"
#include "core/SpriteOrBlank.h"
#include "engine/Actions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "fighter/MatchstickPlayer.h"
#include "records/SkillBookInfo.h"

namespace {
// The box and the cool-down ring share one counter; the hourglass has its own.
int s_prizeEffectsRunning = 0;
int s_hourglassRunning = 0;
// Draw order used for the box and the cool-down ring when they join baseLayer; the hourglass is
// added to the scene itself with kHudZ instead.
constexpr int kEffectZ = 110;

// Gives an effect its container. With the anchor at the middle, setPosition places the effect's
// centre and scaling grows it from there. Children still count from the lower left corner, so
// callers put their pieces at half the size, such as 195, 195 in a 390 by 390 layout.
engine::ui::Layout* effectLayout(float w, float h) {
    engine::ui::Layout* layout = engine::ui::Layout::create();
    layout->setContentSize(engine::Size(w, h));
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return layout;
}
// Takes all four times in seconds and lasts their sum. The glow's 0.1, 0.2, 0.62 and 0.1 end at
// 1.02. A sprite run through this should start at opacity 0, or it shows during the delay.
engine::FiniteTimeAction* fadeInOut(float delay, float in, float stay, float out) {
    return engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(in),
                                    engine::DelayTime::create(stay), engine::FadeOut::create(out));
}
} // namespace

// The counters are file statics and outlive any one scene. If a scene goes away in the middle of
// an effect, the callback that zeroes its counter doesn't run, and a leftover value would keep
// later effects from starting.
void GameScene::resetHudEffectCounters() {
    s_prizeEffectsRunning = 0;
    s_hourglassRunning = 0;
}

// Read this as zero or not zero. Refused requests raise the counter too, so one running box and
// two refused calls give 3.
int GameScene::prizeEffectsRunning() {
    return s_prizeEffectsRunning;
}

// Sets the icon first and decorates it afterwards, so a missing glow picture costs just the flash.
// setTheSkillPanels calls this directly for a broken weapon, or when the flying icon lands.
void GameScene::refreshKungfuIcon(SkillBookInfo* book) {
    if (!hud->getKungfuIcon() || !book) return;
    hud->getKungfuIcon()->setName(book->getIconFile(true));
    hud->getKungfuIcon()->loadTexture(book->getIconFile(false));
    hud->getKungfuIcon()->setVisible(true);
    engine::Sprite* glow = engine::Sprite::create("playerinfobar/fraglight.png");
    if (!glow) return;
    const engine::Size icon = hud->getKungfuIcon()->getContentSize();
    const float w = glow->getContentSize().width;
    // Makes the glow 20 units wider than the icon: for an icon 100 wide and a glow 60 wide the
    // scale is 2. The test keeps an empty picture from causing a division by zero.
    if (w > 0.f) glow->setScale((icon.width + 20.f) / w);
    glow->setPosition(engine::Vec2(icon.width / 2, icon.height / 2));
    hud->getKungfuIcon()->addChild(glow);
    // Starts fully lit, dims, lights up and dims again, then removes itself after 0.6 seconds, so
    // repeated refreshes don't pile up glow sprites on the icon.
    glow->runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f),
                                             engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

void GameScene::boxAn(engine::Ref*) {
    // The post-increment lets through just the call that finds zero. Refused calls raise the count
    // as well, which is why the end of the effect sets it to 0 instead of subtracting one.
    if (s_prizeEffectsRunning++ > 0 || !baseLayer) return;
    engine::ui::Layout* box = effectLayout(269.f, 209.f);
    // The box stands 180 to the right of the fighter at a fixed height: a fighter at x 400 puts it
    // at x 580.
    box->setPosition(engine::Vec2((mainRole ? mainRole->getPositionX() : 0.f) + 180.f, 180.f));
    baseLayer->addChild(box, kEffectZ);
    setboxLayout(box);
    box->setScale(0.9f);
    const engine::Vec2 c(269.f / 2, 209.f / 2);
    // Places a piece relative to the box's centre. Visibility and opacity are separate switches: a
    // piece that starts hidden needs Show, one that starts at opacity 0 needs FadeIn, and the glow
    // needs both.
    auto place = [box, c](const char* image, engine::Vec2 offset, float scale, bool visible,
                          uint8_t opacity) {
        engine::Sprite* s = spriteOrBlank(image);
        s->setPosition(c + offset);
        s->setScale(scale);
        s->setVisible(visible);
        s->setOpacity(opacity);
        box->addChild(s);
        return s;
    };
    // The box exists twice: one closed picture, shown at the start, and a separate body and lid
    // that replace it when it bursts.
    engine::Sprite* body = place("effect/box/box_body.png", {}, 1.f, false, 255);
    engine::Sprite* lid = place("effect/box/box_head.png", {}, 1.f, false, 255);
    engine::Sprite* closed = place("effect/box/box.png", {}, 1.f, true, 255);
    engine::Sprite* glow = place("effect/box/guang.png", {-10.f, 160.f}, 1.f, false, 0);
    engine::Sprite* number = place("effect/box/numb.png", {0.f, 260.f}, 0.6f, true, 0);
    // Here offset is the distance travelled, not a place. The hourglass starts 50 above the centre
    // and moves by -190, 245, so it ends at -190, 295 from the centre.
    struct Prop {
        const char* image;
        float scale, rotation, delay;
        engine::Vec2 offset;
    } props[] = {
        {"effect/box/hourglass.png", 0.4f, 0.f, 0.2f, {-190.f, 245.f}},
        {"effect/box/medicineBottle.png", 0.5f, 0.f, 0.21f, {-70.f, 255.f}},
        {"effect/box/ingots.png", 0.8f, 0.f, 0.22f, {53.f, 255.f}},
        {"effect/box/shield.png", 0.5f, 0.f, 0.23f, {185.f, 245.f}},
        {"effect/box/darts.png", 0.5f, -120.f, 0.26f, {-100.f, 200.f}},
        {"effect/box/medicineBottle1.png", 0.5f, 0.f, 0.26f, {95.f, 195.f}},
    };
    // Each prop waits for its delay, then fades in and out over the same half second in which it
    // flies. The latest start at 0.26 and are gone by 0.76, well before the box is removed.
    for (const Prop& prop : props) {
        engine::Sprite* s = place(prop.image, {0.f, 50.f}, prop.scale, true, 0);
        s->setRotation(prop.rotation);
        s->runAction(engine::Sequence::create(
            engine::DelayTime::create(prop.delay),
            engine::Spawn::create(
                engine::Sequence::create(engine::FadeIn::create(0.25f), engine::FadeOut::create(0.25f)),
                engine::MoveBy::create(0.5f, prop.offset))));
    }
    // Hiding the closed picture and showing body, lid and glow share the same 0.1 delay, so the
    // exchange looks like one box opening. Change these delays together.
    closed->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::Hide::create()));
    for (engine::Sprite* s : {body, lid, glow})
        s->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::Show::create()));
    lid->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::Spawn::create(engine::MoveBy::create(0.15f, engine::Vec2(0.f, 250.f)),
                              engine::FadeOut::create(0.15f))));
    // Fades out completely at 1.02, the moment the body starts to shrink.
    glow->runAction(fadeInOut(0.1f, 0.2f, 0.62f, 0.1f));
    number->runAction(fadeInOut(0.2f, 0.25f, 0.4f, 0.1f));
    // This sequence sets the length of the whole effect: 1.02 of waiting plus 0.1 of shrinking. At
    // 1.12 the box goes with all its children, so a piece given a longer animation would be cut
    // off.
    body->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.02f),
        engine::Spawn::create(engine::FadeOut::create(0.1f), engine::ScaleTo::create(0.1f, 0.f)),
        engine::CallFunc::create([this, box] {
            // Clears the scene's pointer just when it still refers to this box, so another layout
            // set in the meantime is kept.
            if (getboxLayout() == box) setboxLayout(nullptr);
            box->removeFromParent();
            // Frees the slot for the next box or cool-down ring. After the removal nothing here
            // touches the box any more.
            s_prizeEffectsRunning = 0;
        })));
}

void GameScene::coolDown(engine::Ref*) {
    if (s_prizeEffectsRunning++ > 0 || !baseLayer) return;
    engine::ui::Layout* layout = effectLayout(390.f, 390.f);
    // The position is taken once, 20 above the fighter's own, so the ring stays where it started
    // if the fighter moves on.
    layout->setPosition((mainRole ? mainRole->getPosition() : engine::Vec2()) + engine::Vec2(0.f, 20.f));
    baseLayer->addChild(layout, kEffectZ);
    const engine::Vec2 c(195.f, 195.f);
    engine::Sprite* ring = spriteOrBlank("effect/coolDown/ring.png");
    ring->setPosition(c);
    ring->setScale(0.f);
    layout->addChild(ring);
    // Grows for 0.3, holds for 1 and shrinks for 0.2, which adds up to 1.5 seconds.
    ring->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.f),
                                             engine::DelayTime::create(1.f),
                                             engine::ScaleTo::create(0.2f, 0.f)));
    // Runs beside the scaling as an action of its own, because an endless action can't be a step
    // of a sequence. It turns 400 degrees a second until the ring is removed.
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 80.f)));
    // The wait of 1.3 equals growth plus hold, so the fade falls together with the shrinking.
    ring->runAction(engine::Sequence::create(engine::DelayTime::create(1.3f), engine::FadeOut::create(0.2f)));
    engine::ProgressTimer* back =
        engine::ProgressTimer::create(spriteOrBlank("effect/coolDown/backRing.png"));
    back->setType(engine::ProgressTimer::Type::RADIAL);
    back->setReverseDirection(true);
    back->setPercentage(100.f);
    back->setPosition(c);
    layout->addChild(back);
    // The dial empties from 100 to 0 during the ring's one-second hold. The last 0.2 covers the
    // ring's shrinking, so both end at 1.5 and the layout can go.
    back->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::ProgressFromTo::create(1.f, 100.f, 0.f),
        engine::DelayTime::create(0.2f), engine::CallFunc::create([layout] {
            layout->stopAllActions();
            layout->removeFromParent();
            s_prizeEffectsRunning = 0;
        })));
}

void GameScene::hourglassAnimation(engine::Ref*) {
    if (s_hourglassRunning++ > 0) return;
    const engine::Size size = getContentSize();
    engine::ui::Layout* layout = effectLayout(388.f, 388.f);
    const engine::Vec2 at(size.width / 2, size.height / 2 + 120.f);
    layout->setPosition(at);
    layout->setScale(0.f);
    layout->setOpacity(0);
    // Passes the layout's opacity on to its children; without it the fades run on the layout would
    // leave the sprites fully opaque.
    layout->setCascadeOpacityEnabled(true);
    addChild(layout, kHudZ);
    const engine::Vec2 c(194.f, 194.f);
    // All pieces share the centre, and the four sand pictures act as frames of which one is
    // visible at a time.
    auto centred = [layout, c](const char* image, bool visible) {
        engine::Sprite* s = spriteOrBlank(image);
        s->setPosition(c);
        s->setVisible(visible);
        layout->addChild(s);
        return s;
    };
    engine::Sprite* ring = centred("effect/Hourglass/ring.png", true);
    engine::Sprite* light = centred("effect/Hourglass/highLighe.png", true);
    engine::Sprite* sand1 = centred("effect/Hourglass/Hourglass_1.png", true);
    engine::Sprite* sand2 = centred("effect/Hourglass/Hourglass_2.png", false);
    engine::Sprite* sand3 = centred("effect/Hourglass/Hourglass_3.png", false);
    engine::Sprite* sand4 = centred("effect/Hourglass/Hourglass_4.png", false);
    layout->runAction(
        engine::Spawn::create(engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1.f)));
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, -70.f)));
    auto swap = [](engine::Sprite* from, engine::Sprite* to) {
        return engine::CallFunc::create([from, to] {
            from->setVisible(false);
            to->setVisible(true);
        });
    };
    // The frames change at 0.4, 0.55 and 0.7, then the fourth turns by 170 degrees until 1.0, when
    // the first returns. The turns go through callbacks because this sequence runs on sand1 while
    // sand4 has to rotate. The last one turns sand4 back once it is hidden.
    sand1->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.4f), swap(sand1, sand2), engine::DelayTime::create(0.15f),
        swap(sand2, sand3), engine::DelayTime::create(0.15f), swap(sand3, sand4),
        engine::CallFunc::create([sand4] { sand4->runAction(engine::RotateBy::create(0.3f, 170.f)); }),
        engine::DelayTime::create(0.3f), swap(sand4, sand1),
        engine::CallFunc::create([sand4] { sand4->runAction(engine::RotateBy::create(0.f, -170.f)); })));
    engine::Node* clock = findHudChild("time");
    const engine::Vec2 clockAt = clock ? clock->getPosition() : engine::Vec2();
    // Scales the clock's height to the scene: a clock at y 1400 in a scene 1152 high gives 1400 *
    // 0.75 = 1050. Without a clock the target is the scene's origin.
    const engine::Vec2 to(clockAt.x, clockAt.y * size.height / 1536.f);
    const engine::Vec2 sand2At = sand2->getPosition();
    // The flight starts at 1.3, after the turning has ended at 1.0, so sand1 is the visible frame.
    // The callbacks capture by value because they run long after this function's locals are gone.
    layout->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.3f), engine::CallFunc::create([=] {
                                     layout->runAction(engine::FadeOut::create(0.3f));
                                     light->setVisible(false);
                                     ring->runAction(engine::ScaleTo::create(0.3f, 0.f));
                                     // The layout has reached scale 1 by now, so a move of to - at
                                     // inside it covers the same distance in the scene.
                                     sand1->runAction(engine::Sequence::create(
                                         engine::Spawn::create(engine::ScaleBy::create(0.3f, 0.2f),
                                                               engine::MoveBy::create(0.3f, to - at)),
                                         engine::CallFunc::create([=] {
                                             layout->setVisible(false);
                                             ring->setScale(1.f);
                                             light->setScale(1.f);
                                             // Hiding a node doesn't stop its actions, so the
                                             // endless spin has to be ended explicitly.
                                             ring->stopAllActions();
                                             light->setVisible(true);
                                             sand1->setPosition(sand2At);
                                             sand1->setScale(1.f);
                                             s_hourglassRunning = 0;
                                         })));
                                 })));
}

// With a null layout the sprite comes back without a parent, and the caller has to attach it.
engine::Sprite* GameScene::spriteCreatrName(engine::Node* layout, const std::string& name) {
    engine::Sprite* sprite = spriteOrBlank(name);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (layout) layout->addChild(sprite);
    return sprite;
}
