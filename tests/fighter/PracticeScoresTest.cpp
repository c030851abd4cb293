// Practice scores and the fighter's presentation: how hit angles, struck parts and first poses fit, the combo
// label, the sound of a blow taken, the shadow and marker of a fighter that enters twice.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "core/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"

using fighter_test::ActionGame;

namespace {

// A fighter made outside a frame loop: the pool gives back what it made once it is gone, as the end of the
// frame would (declared before the fighter, so it runs after the fighter's destructor).
struct EndOfFrame {
    ~EndOfFrame() { engine::AutoreleasePool::getInstance().clear(); }
};

TEST(PracticeScores, HitAngleScoresByFrontAndBackClasses) {
    struct Case {
        std::vector<float> angles;
        float blow;
        float score;
    } cases[] = {
        {{120.f, 150.f}, 30.f, 1000.f}, // only back angles, a blow from the front
        {{120.f, 150.f}, 170.f, 20.f},  // nearest back angle
        {{}, -45.f, 45.f},              // no angles: the blow's own size
        {{}, 135.f, 1000.f},            // no back angle, a blow from behind
        {{30.f, 170.f}, -170.f, 20.f},  // the difference wraps round 180
        {{30.f}, 30.f, 0.f},            // exact
    };
    EndOfFrame endOfFrame;
    MatchstickPlayer role(true);
    for (const Case& c : cases) {
        SkillInfo skill;
        skill.getHitAngleArray = c.angles;
        EXPECT_FLOAT_EQ(role.getHitAngleDiffScore(&skill, c.blow), c.score) << "blow " << c.blow;
    }
}

TEST(PracticeScores, HitPartScoreIsTheNearestPart) {
    struct Case {
        std::vector<int32_t> parts;
        int part;
        float score;
    } cases[] = {{{1, 0}, 4, 0.f}, {{}, 4, 0.f}, {{1}, 4, 3.f}, {{1, 6}, 4, 2.f}, {{4}, 4, 0.f}};
    EndOfFrame endOfFrame;
    MatchstickPlayer role(true);
    for (const Case& c : cases) {
        SkillInfo skill;
        skill.getHitPartArray = c.parts;
        EXPECT_FLOAT_EQ(role.getHitPartDiffScore(&skill, static_cast<MatchstickPlayer::HitPart>(c.part)),
                        c.score);
        HitInfoStruct hit;
        hit.hitPart = static_cast<MatchstickPlayer::HitPart>(c.part);
        EXPECT_FLOAT_EQ(role.getHitPartDiffScore(&skill, hit), c.score);
    }
}

TEST(PracticeScores, AFighterInASkillsFirstPoseScoresItBelowAnotherPose) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    SkillInfo* kick = role->getOneSkillInfoWithSkillId("skill_0300");
    ASSERT_NE(kick, nullptr);
    role->setAnimation(0, kick->name, false, 0.f, nullptr);
    role->getSpinePlayer()->update(0.01f / role->getSpinePlayer()->getTimeScale());
    const float own = role->getSkelAnimDiffScore(kick, 10);
    SkillInfo* hurt = role->hurtSkillInfos.empty() ? nullptr : role->hurtSkillInfos.front();
    ASSERT_NE(hurt, nullptr);
    // The fighter still blends in from its ready pose, so its own skill scores close to, not exactly, 0.
    EXPECT_LT(own, role->getSkelAnimDiffScore(hurt, 10));
}

TEST(PracticeScores, ASecondComboLabelReplacesTheFirst) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    auto labels = [&] {
        int n = 0;
        for (engine::Node* child : role->getChildren())
            n += child->getLocalZOrder() == 123;
        return n;
    };
    role->comboCount = 2;
    role->showComboLabel(false, false);
    role->comboCount = 3;
    role->showComboLabel(false, false);
    EXPECT_EQ(labels(), 1);
    role->hideComboLabel();
    EXPECT_EQ(labels(), 0);
}

TEST(PracticeScores, TheSoundOfABlowByPartGuardAndBone) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    SoundManager* sounds = SoundManager::sharedManager();
    BoneInfo bone;
    bone.hitSound = "sound_0005";
    bone.hitSoundWhenDefended = "sound_0006";
    struct Case {
        int part;
        bool guarded;
        BoneInfo* struck;
        const char* sound;
    } cases[] = {
        {MatchstickPlayer::HitPartWeapon, true, &bone, "sound_0021"}, // a weapon sounds the same whatever
        {MatchstickPlayer::HitPartBody, false, nullptr, "sound_0019"},
        {MatchstickPlayer::HitPartBody, true, nullptr, "sound_0021"},
        {MatchstickPlayer::HitPartBody, false, &bone, "sound_0005"}, // the bone's own sounds
        {MatchstickPlayer::HitPartBody, true, &bone, "sound_0006"},
    };
    for (const Case& c : cases) {
        role->lastHitInfo = HitInfoStruct();
        role->lastHitInfo.hitPart = static_cast<MatchstickPlayer::HitPart>(c.part);
        role->lastHitInfo.isGuarded = c.guarded;
        role->lastHitInfo.struckBone = c.struck;
        // Both plays pick the same of the event's files.
        engine::Random::script({0, 0, 0, 0});
        role->playGetHitSound();
        const auto& record = engine::AudioEngine::getInstance()->getRecord();
        ASSERT_FALSE(record.empty());
        const std::string played = record.back().file;
        engine::Random::script({0, 0, 0, 0});
        sounds->playEventEffect(c.sound);
        EXPECT_EQ(played, record.back().file) << c.sound;
    }
}

TEST(PracticeScores, AFighterEnteringAgainTakesItsShadowAndMarkerAlong) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    engine::Sprite* shadow = role->getShadowPic();
    ASSERT_NE(shadow, nullptr);
    engine::Node* other = engine::Node::create();
    g.scene->addChild(other);
    engine::RefGuard keep(role);
    role->removeFromParent();
    other->addChild(role);
    EXPECT_EQ(role->getShadowPic(), shadow);
    EXPECT_EQ(shadow->getParent(), other);
    ASSERT_NE(role->indicator, nullptr);
    EXPECT_EQ(role->indicator->getParent(), other);
    int leftBehind = 0;
    for (engine::Node* child : g.scene->getChildren())
        leftBehind += child == shadow || child == role->indicator;
    EXPECT_EQ(leftBehind, 0);
}

} // namespace
