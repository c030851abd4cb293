// The demonstration figure of the kungfu screens: its three kinds, fading through the shader, following the
// root bone (stay-put, jump filters), its shadow, and the repeated skill demonstration.
#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "core/GameGlobals.h"
#include "engine/GLProgramState.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/ShowModePlayer.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

using skeleton_test::SkeletonGame;

// The figure must already have a skeleton and a shader state, as neither is checked for null. A
// missing uniform gives -1, which lies outside the range 0 to 1 of a fade and so cannot pass for a
// real value.
float shaderScale(ShowModePlayer* figure) {
    const engine::GLProgramState::Uniform* u =
        figure->getSpinePlayer()->getGLProgramState()->getUniform("scale");
    return u && std::holds_alternative<float>(*u) ? std::get<float>(*u) : -1.f;
}

// The harness and the profile belong to the base, which is constructed first, so the constructor
// can already start the scene and look up the book.
struct ShowGame : SkeletonGame {
    engine::Scene* scene = nullptr;
    SkillBookInfo* book = nullptr;
    ShowGame() {
        scene = harness.runScene();
        book = profile->getOneSkillBookConstInfoWithConstId("whole_book_0001");
    }
};

TEST(ShowModePlayer, FadingFigureFadesInOver34FramesAndOutOver25) {
    ShowGame game;
    ShowModePlayer* figure = ShowModePlayer::create(game.book, false);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->getShowMode());
    EXPECT_TRUE(figure->performing);
    // The role scale is reduced twice, to 0.8 × 0.8 = 0.64 of the global value.
    EXPECT_FLOAT_EQ(figure->displayScale, GM::RoleScaleVar * 0.8f * 0.8f);
    EXPECT_EQ(figure->hpBar, nullptr) << "a small preview gets no HP bar";
    engine::GLProgramState* state = figure->getSpinePlayer()->getGLProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getFragmentFile(), "shader/shower.fsh");
    // A fading figure starts fully transparent and becomes visible only as frames are stepped.
    EXPECT_FLOAT_EQ(shaderScale(figure), 0.f);
    EXPECT_EQ(std::get<std::string>(*state->getUniform("bodyTex")), "6.png");

    game.scene->addChild(figure);
    ASSERT_NE(figure->getShadowPic(), nullptr);
    int frames = 0;
    // The fade gains 0.03 a frame: 33 frames give 0.99, still below 1, and the 34th passes 1 and
    // is held there. The limit of 100 stops the loop if the fade stalls, and the count then fails
    // the comparison.
    while (figure->fadeAlpha < 1.f && frames < 100) {
        game.harness.step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 34);
    EXPECT_FLOAT_EQ(shaderScale(figure), 1.f);
    EXPECT_EQ(figure->getShadowPic()->getOpacity(), 255);
    EXPECT_FALSE(figure->debugStateLabel->isVisible());

    figure->beginFadeOut();
    frames = 0;
    // This loop waits for fadeDone and not for an alpha value, because fadeDone is the flag that
    // switches the figure's step off.
    while (!figure->fadeDone && frames < 100) {
        game.harness.step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    EXPECT_FLOAT_EQ(shaderScale(figure), 0.f);
    EXPECT_EQ(figure->getShadowPic()->getOpacity(), 0);
    const engine::Vec2 at = figure->getPosition();
    game.harness.step(10);
    EXPECT_EQ(figure->getPosition(), at) << "a faded-out figure's step does nothing";

    // resetState clears fadeDone, which lets the step work again. The fade restarts from 0, so one
    // frame brings it to 0.03.
    figure->resetState();
    game.harness.step(1);
    EXPECT_FLOAT_EQ(figure->fadeAlpha, 0.03f);
    EXPECT_FALSE(figure->fadeDone);
}

TEST(ShowModePlayer, StayputKeepsItsXAndTheFiltersDropRootJumps) {
    ShowGame game;
    // Filling in chName is enough for showSkill to find the move and return a value above 0.
    SkillInfo jump;
    jump.chName = "forwardJump"; // the basic move that carries the root forward and up

    // The two figures differ in the stay-put setting and in their place, so the free one shows
    // what the same move does without it.
    ShowModePlayer* stay = ShowModePlayer::create(game.book, false);
    ShowModePlayer* free = ShowModePlayer::create(game.book, false);
    stay->setStayput(true);
    stay->setPosition(600.f, 300.f);
    free->setPosition(1400.f, 300.f);
    game.scene->addChild(stay);
    game.scene->addChild(free);
    game.harness.step(1); // the first frame only takes the place
    EXPECT_GT(stay->showSkill(&jump), 0.f);
    EXPECT_GT(free->showSkill(&jump), 0.f);
    // With no mix the jump starts at once in its own pose, so the root's path is not blended with
    // the pose before it.
    EXPECT_FLOAT_EQ(stay->getSpinePlayer()->getCurrent(0)->getMixDuration(), 0.f);

    const float stayY = stay->getPositionY();
    // A quarter of a second in, the root has left its starting height. Stay-put holds x alone,
    // which is why y is expected to differ.
    game.harness.stepSeconds(0.25);
    EXPECT_FLOAT_EQ(stay->getPositionX(), 600.f);
    EXPECT_NE(stay->getPositionY(), stayY) << "the height still follows the root";
    EXPECT_GT(free->getPositionX(), 1400.f) << "the jump carries the free figure forward";

    // A horizontal root step of more than 200 is not followed.
    const engine::Vec2 before = free->getPosition();
    // Following in y is switched off, so that just the horizontal limit is at work in this step.
    free->followRootY = false;
    // Moving the remembered root back by 300 makes the next frame see a step of about 300, above
    // the limit of 200. The figure has to stay where it is instead of leaping.
    free->lastRootX = free->getRoleRootPos().x - 300.f;
    game.harness.step(1);
    EXPECT_FLOAT_EQ(free->getPositionX(), before.x);

    // While the stair filter is on, a vertical root speed above 5000 per second is dropped.
    free->followRootY = true;
    free->rootJumpFilter = true;
    const float y = free->getPositionY();
    // The remembered x is brought up to date and following in x is switched off below, leaving the
    // vertical speed as the one thing tested.
    free->lastRootX = free->getRoleRootPos().x;
    free->lastRootY = free->getRoleRootPos().y - 200.f; // 200 in one frame: 12000 per second
    free->followRootX = false;
    game.harness.step(1);
    EXPECT_FLOAT_EQ(free->getPositionY(), y);
    // Dropping a step does not use the filter up; it stays on for the frames that follow.
    EXPECT_TRUE(free->rootJumpFilter);
}

TEST(ShowModePlayer, ShadowShrinksWithHeightWhenTheFeetAreTogether) {
    ShowGame game;
    ShowModePlayer* figure = ShowModePlayer::create(game.book, false);
    // The root must not move the figure here, because each case below places it by hand.
    figure->followRootY = false;
    figure->followRootX = false;
    game.scene->addChild(figure);
    game.harness.step(2);
    engine::Sprite* shadow = figure->getShadowPic();
    ASSERT_NE(shadow, nullptr);

    const float hx = figure->getOneBoneInfoWithName("head2")->getWorldPosition().x;
    // The larger horizontal distance of the two feet from the head. The scales expected below hold
    // while it is at most 80, so the assertion guards that precondition.
    const float w = std::max(std::fabs(figure->getOneBoneInfoWithName("jiao")->getWorldPosition().x - hx),
                             std::fabs(figure->getOneBoneInfoWithName("jiao1")->getWorldPosition().x - hx));
    ASSERT_LE(w, 80.f) << "the ready pose keeps the feet under the head";

    struct Case {
        float y;
        float scale;
    };
    // The values fit a scale of 2.4 on the floor at 105 that loses 0.006 per unit of height and
    // stops at 1.2. At 205 the height is 100, giving 2.4 - 0.6 = 1.8; at 305 it reaches 1.2, and
    // 505 stays there. The case of 205 comes last to show that the shadow grows again on the way
    // down.
    for (const Case& c : {Case{105.f, 2.4f}, Case{305.f, 1.2f}, Case{505.f, 1.2f}, Case{205.f, 1.8f}}) {
        SCOPED_TRACE(c.y);
        // The base position moves along with the node, so that the step finds both at the same
        // place.
        figure->basePos = engine::Vec2(900.f, c.y);
        figure->setPosition(900.f, c.y);
        game.harness.step(1);
        EXPECT_NEAR(shadow->getScaleX(), c.scale, 1e-5f);
        EXPECT_NEAR(shadow->getScaleY(), c.scale, 1e-5f);
        // The shadow lies 10 to the right of the figure, 900 + 10, and its y stays on the floor at
        // 105 whatever the figure's height.
        EXPECT_FLOAT_EQ(shadow->getPositionX(), 910.f);
        EXPECT_FLOAT_EQ(shadow->getPositionY(), 105.f);
    }
}

TEST(ShowModePlayer, RoleFigureNeverFadesAndScaleFigureHasNoStep) {
    ShowGame game;
    ShowModePlayer* role = ShowModePlayer::create(game.book);
    ASSERT_NE(role, nullptr);
    // This kind begins with fadeDone set, the same flag a finished fade out leaves. Twenty frames
    // later its alpha is still 0 and its place unchanged.
    EXPECT_TRUE(role->fadeDone);
    EXPECT_FALSE(role->shadowVisible);
    EXPECT_EQ(role->getSpinePlayer()->getGLProgramState()->getFragmentFile(), "shader/mix.fsh");
    role->setPosition(500.f, 300.f);
    game.scene->addChild(role);
    // Entering the scene makes no shadow while shadowVisible is false, so callers have to expect
    // null here.
    EXPECT_EQ(role->getShadowPic(), nullptr);
    game.harness.step(20);
    EXPECT_FLOAT_EQ(role->fadeAlpha, 0.f);
    EXPECT_EQ(role->getPosition(), engine::Vec2(500.f, 300.f));

    // The float overload puts its argument on the skeleton unchanged. It builds no bone table but
    // does load the skills, so a bone lookup by name finds nothing on such a figure.
    ShowModePlayer* small = ShowModePlayer::create(0.5f);
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->getSpinePlayer()->getScale(), 0.5f);
    EXPECT_EQ(small->getSpinePlayer()->getGLProgramState()->getFragmentFile(), "shader/mix.fsh");
    EXPECT_TRUE(small->bonesByName.empty());
    EXPECT_TRUE(small->skillsById.count("skill_0008"));
    game.scene->addChild(small);
    game.harness.step(20);
    EXPECT_FLOAT_EQ(small->fadeAlpha, 0.f) << "no update listener, so no step";

    // An unknown role id still yields a figure, but one without a skeleton. A non-null result from
    // create is therefore no promise that getSpinePlayer can be used.
    SkillBookInfo unknown;
    unknown.showRoleId = "no_such_role";
    ShowModePlayer* none = ShowModePlayer::create(&unknown);
    ASSERT_NE(none, nullptr) << "the role initialiser fails only when the node cannot initialise";
    EXPECT_EQ(none->getSpinePlayer(), nullptr);
}

TEST(ShowModePlayer, DemonstrationStartsFromAFrozenPoseRepeatsAfterASecondAndStops) {
    ShowGame game;
    ShowModePlayer* figure = ShowModePlayer::create(game.book);
    game.scene->addChild(figure);
    int starts = 0;
    // Other animations start on this skeleton too, so the listener counts by name.
    figure->getSpinePlayer()->setStartListener([&](skeleton::TrackEntry* e) {
        if (e->getAnimationName() == "skill_0008") ++starts;
    });
    figure->showSkillName = "skill_0008";
    // The stored start time is where stopShowSkill holds the pose, which is why 0.3 turns up as
    // the track time after both stops.
    figure->lastAnimationStartTime = 0.3f;

    figure->startShowSkill(); // running at speed: no demonstration
    EXPECT_EQ(starts, 0);
    figure->stopShowSkill(); // frozen at the stored start
    EXPECT_FLOAT_EQ(figure->getSpinePlayer()->getTimeScale(), 0.f);
    ASSERT_NE(figure->getSpinePlayer()->getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(figure->getSpinePlayer()->getCurrent(0)->getTrackTime(), 0.3f);
    // Holding the pose puts "skill_0008" on the track, which can itself count as a start, so the
    // counter goes back to 0 before the demonstration.
    starts = 0;

    // A start is accepted because the time scale is 0. It restores baseTimeScale, and that in turn
    // makes the next call do nothing.
    figure->startShowSkill();
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(figure->getSpinePlayer()->getTimeScale(), figure->baseTimeScale);
    EXPECT_FALSE(figure->getSpinePlayer()->getCurrent(0)->getLoop());
    figure->startShowSkill(); // ignored while it runs at speed
    EXPECT_EQ(starts, 1);

    // One play at 1.5 × speed, a second's pause, then the next play.
    const skeleton::AnimationData* kick = figure->getSpinePlayer()->findAnimation("skill_0008");
    ASSERT_NE(kick, nullptr);
    // The frames of one play, rounded up: a duration of 1 second gives 1 / 1.5 × 60 = 40.
    // Subtracting 0.001 keeps a float result just above 40 from becoming 41.
    const int perPlay = static_cast<int>(std::ceil(kick->duration / 1.5f * 60.f - 1e-3f));
    // The check stops three frames before the repeat is due, and the six frames after it end three
    // frames past it. The repeat is thus pinned to a narrow window without depending on one exact
    // frame.
    game.harness.step(perPlay + 60 - 3);
    EXPECT_EQ(starts, 1);
    game.harness.step(6);
    EXPECT_EQ(starts, 2);

    figure->stopShowSkill();
    EXPECT_FLOAT_EQ(figure->getSpinePlayer()->getTimeScale(), 0.f);
    skeleton::TrackEntry* held = figure->getSpinePlayer()->getCurrent(0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getAnimationName(), "skill_0008");
    EXPECT_FLOAT_EQ(held->getTrackTime(), 0.3f);
    const int stopped = starts;
    // 240 frames are four seconds, well beyond the pause of one second, so a repeat still pending
    // after the stop would show up in the count.
    game.harness.step(240);
    EXPECT_EQ(starts, stopped);
    EXPECT_FLOAT_EQ(held->getTrackTime(), 0.3f);
}

} // namespace
