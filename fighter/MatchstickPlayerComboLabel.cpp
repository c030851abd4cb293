// The sound of a blow the fighter takes and the combo counter above its head.
#include <cstdio>

#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/ActionInstants.h"
#include "engine/ActionScale.h"
#include "engine/DelayTime.h"
#include "engine/Label.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"

namespace {
// Plays the sound of the last blow and builds the combo display as one node above the fighter.
// lastHitInfo has to be filled in before the sound is asked for. comboLabel points at the display
// now showing, and both showing and hiding go through it, so a new display replaces the old one.
// The display is either a short hint or a counter that pops, and each can remove itself when its
// actions end.
constexpr int kComboZ = 123;
constexpr const char* kWeaponHitSound = "sound_0021";
constexpr const char* kPlainHitSound = "sound_0019";
constexpr const char* kGuardedHitSound = "sound_0021";

// A missing image yields an empty sprite, so callers can add, place and scale the result without
// checking for null.
engine::Sprite* spriteOrEmpty(const char* image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    return sprite ? sprite : engine::Sprite::create();
}
} // namespace

void MatchstickPlayer::playGetHitSound() {
    SoundManager* sounds = SoundManager::sharedManager();
    // The previous hit sound is cut off first, so a quick run of blows doesn't pile up sounds on
    // this fighter.
    sounds->stopSound(lastHitSound);
    if (lastHitInfo.hitPart == HitPartWeapon) {
        lastHitSound = sounds->playEventEffect(kWeaponHitSound);
        return;
    }
    std::string plain = kPlainHitSound, guarded = kGuardedHitSound;
    if (const BoneInfo* bone = lastHitInfo.struckBone) {
        // A bone overrides each sound separately: one that names just a plain sound still uses the
        // default when the blow is guarded.
        if (!bone->hitSound.empty()) plain = bone->hitSound;
        if (!bone->hitSoundWhenDefended.empty()) guarded = bone->hitSoundWhenDefended;
    }
    lastHitSound = sounds->playEventEffect(lastHitInfo.isGuarded ? guarded : plain);
}

void MatchstickPlayer::hideComboLabel() {
    if (!comboLabel) return;
    comboLabel->removeFromParent();
    comboLabel = nullptr;
}

void MatchstickPlayer::showComboLabel(bool useHint, bool autoRemove) {
    hideComboLabel();
    engine::Node* node = engine::Node::create();
    node->setPosition(0.f, 3.f * standHeight);
    addChild(node, kComboZ);
    comboLabel = node;
    engine::Sprite* background = spriteOrEmpty("comboBg.png");
    node->addChild(background, 0);
    auto removeNode = [this, node] {
        // The pointer is cleared only if it still refers to this node, so a late removal can't
        // make the fighter forget a newer display.
        if (comboLabel == node) comboLabel = nullptr;
        node->removeFromParent();
    };

    if (useHint) {
        engine::Sprite* background2 = spriteOrEmpty("comboBg2.png");
        node->addChild(background2, 0);
        engine::Sprite* hint = spriteOrEmpty("comboUseHint.png");
        engine::Sprite* hint2 = spriteOrEmpty("comboUseHint2.png");
        node->addChild(hint, 1);
        node->addChild(hint2, 1);
        hint->setPosition(-0.1f * hint->getContentSize().width, 0.f);
        hint2->setPosition(hint->getPosition());
        // The background and first hint start hidden while their partners start visible. One
        // toggle on all four after 0.003 s therefore swaps the two pairs.
        background->setVisible(false);
        hint->setVisible(false);
        for (engine::Node* part :
             {static_cast<engine::Node*>(background), static_cast<engine::Node*>(background2),
              static_cast<engine::Node*>(hint), static_cast<engine::Node*>(hint2)})
            part->runAction(engine::Sequence::create(engine::DelayTime::create(0.003f),
                                                     engine::ToggleVisibility::create()));
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.03f),
                                                 engine::CallFunc::create([autoRemove, removeNode] {
                                                     // Without autoRemove the node stays until
                                                     // hideComboLabel runs, either directly or through
                                                     // the next showComboLabel.
                                                     if (autoRemove) removeNode();
                                                 })));
        return;
    }

    char text[16];
    std::snprintf(text, sizeof text, "%d", comboCount);
    // The map's first cell is '+', code 43, so '0', code 48, is read from the sixth cell, each 97
    // by 148.
    engine::Label* count = engine::Label::createWithCharMap("res/comboNumberFont.png", 97, 148, '+');
    if (!count) count = engine::Label::createWithSystemFont("", "Arial", 60.f);
    count->setString(text);
    node->addChild(count, 2);
    engine::Sprite* caption = spriteOrEmpty(GM::Local::isChineseVersion() ? "public/comboTextSpirte.png"
                                                                          : "public/comboTextSpirte-en.png");
    caption->setScale(0.8f);
    const engine::Size bg = background->getContentSize();
    caption->setPosition(-0.2f * bg.width, -0.1f * bg.height);
    node->addChild(caption, 1);
    // Puts the counter at the caption's right edge, half its width after the 0.8 scale. With a
    // background 200 wide and a caption 100 wide, the caption is at -40 and the counter at 40 - 40
    // = 0.
    count->setPosition(caption->getContentSize().width * 0.5f * 0.8f + caption->getPositionX(),
                       bg.height * -0.45f);
    count->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.1f, 1.f),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([autoRemove, removeNode] {
            // Reached after 0.1 + 0.1 + 0.5 = 0.7 s.
            if (autoRemove) removeNode();
        })));
}
