// The new-player guide overlay, opened directly (the profile answers that every step is finished, so no
// screen opens it): its spot image, the swallowed taps, the tap on the spot, and the showing flag.
#include <string>

#include "core/GameManager.h"
#include "engine/ClippingNode.h"
#include "engine/Sprite.h"
#include "hub/HubFixture.h"
#include "hub/NoviceGuideView.h"
#include "records/PlayerInfo.h"

namespace hub_test {
namespace {

// Puts the guide overlay on a real hub with showStep and checks what a tap does to the overlay,
// the showing flag and the saved step. The flag is static, shared by the whole program, so it has
// to clear however the overlay goes: by a tap on the spot or together with its parent. Only the
// first case needs no hub, as it reads a static table.
class NoviceGuideViewTest : public HubFixture {
protected:
    NoviceGuideView* overlay(MainScene* hub) {
        for (engine::Node* child : hub->getChildren())
            if (auto* view = dynamic_cast<NoviceGuideView*>(child)) return view;
        return nullptr;
    }
};

TEST_F(NoviceGuideViewTest, EachStepHasItsSpotImage) {
    const char* expected[] = {"novice/dot1.png", "novice/dot.png", "novice/dot.png", "novice/dot2.png",
                              "novice/dot.png",  "novice/dot.png", "novice/dot2.png"};
    // The table covers steps 0 to 6; a new step needs its own entry here and a higher limit.
    for (int step = 0; step <= 6; ++step)
        EXPECT_EQ(std::string(NoviceGuideView::spotImageForStep(step)), expected[step]) << step;
}

TEST_F(NoviceGuideViewTest, TheHubOpensNoGuideForFinishedSteps) {
    MainScene* hub = openHub();
    EXPECT_EQ(overlay(hub), nullptr);
    EXPECT_FALSE(NoviceGuideView::isShowingNovice());
}

TEST_F(NoviceGuideViewTest, OnlyATapOnTheSpotEndsTheStep) {
    MainScene* hub = openHub();
    engine::Node* target = rootChild(hub, "btn_gold");
    // The callback may be empty: the tap still has to end the step and record it.
    NoviceGuideView::showStep(4, target, {});
    NoviceGuideView* view = overlay(hub);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), NoviceGuideView::kZOrder);
    EXPECT_TRUE(NoviceGuideView::isShowingNovice());
    // The spot lies on the middle of the target, so the taps are aimed from that point in world
    // coordinates.
    const engine::Vec2 spot = target->convertToWorldSpace(
        engine::Vec2(target->getContentSize().width * 0.5f, target->getContentSize().height * 0.5f));

    // Just outside the 160-wide spot: swallowed, nothing pressed behind, the overlay stays.
    const double goldBefore = profile->gold;
    // The spot reaches 80 to either side: 81 just misses it, while the 70 used below is inside.
    game.tap(spot.x + 81.f, spot.y);
    EXPECT_EQ(overlay(hub), view);
    EXPECT_EQ(profile->gold, goldBefore);
    EXPECT_TRUE(NoviceGuideView::isShowingNovice());

    game.tap(spot.x + 70.f, spot.y);
    game.step();
    EXPECT_EQ(overlay(hub), nullptr);
    EXPECT_FALSE(NoviceGuideView::isShowingNovice());
    // The finished step is recorded under its own number in the guide document.
    EXPECT_EQ(profile->noviceGuideDoc["noviceStep_4"].asInt(), 1);
}

TEST_F(NoviceGuideViewTest, TheFlagClearsWhenTheOverlayGoesWithItsParent) {
    MainScene* hub = openHub();
    NoviceGuideView::showStep(0, hub->getMapLayer()->getFirstCard(), {});
    ASSERT_NE(overlay(hub), nullptr);
    EXPECT_TRUE(NoviceGuideView::isShowingNovice());
    // No tap ends this step, so only the overlay's removal can clear the flag. A flag left set
    // would report a guide that is no longer there.
    openHub(); // the hub, and the overlay with it, replaced
    game.step();
    EXPECT_FALSE(NoviceGuideView::isShowingNovice());
}

TEST_F(NoviceGuideViewTest, TheMaskCoversTheScreenAroundTheSpot) {
    MainScene* hub = openHub();
    int taps = 0;
    // Here the callback is given, and its counter proves that one tap calls it exactly once.
    NoviceGuideView::showStep(0, hub->getMapLayer()->getFirstCard(), [&] { ++taps; });
    NoviceGuideView* view = overlay(hub);
    ASSERT_NE(view, nullptr);
    engine::ClippingNode* clip = nullptr;
    for (engine::Node* child : view->getChildren())
        if (auto* c = dynamic_cast<engine::ClippingNode*>(child)) clip = c;
    ASSERT_NE(clip, nullptr);
    // Inverted clipping draws what lies outside the stencil, so the mask leaves the spot
    // uncovered.
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->getChildren().at(0)->getContentSize(), view->getContentSize());
    game.tap(1104.f, 335.f); // the first card's centre
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace hub_test
