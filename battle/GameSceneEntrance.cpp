// Entrances of bosses and opponents (input locked, the camera on the newcomer, its HP bar at the end), the
// fight-boss entrance, the "Ready" and "Go" banners, and the duel icons that mark who is beaten.
#include "battle/BattleCamera.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/ActionFade.h"
#include "engine/ActionInstants.h"
#include "engine/ActionMove.h"
#include "engine/ActionScale.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {
constexpr int kBannerZ = 134;

} // namespace

// Builds one sequence whose length depends on the mode. With delays, an opponent outside "1vN"
// gets 1 + 2 + 1 = 4 s before the last step. A first "1vN" opponent gets 1 + 2 + 3 + 2 = 8 s, and
// a later one 10 s because of its extra 2 s pose. Without delays, each of these is 3 s shorter.
void GameScene::showRoleComeinAnim(MatchstickPlayer* role, bool withDelays) {
    if (!role) return;
    BattleLevelInfo* level = currentBattleLevel();
    const bool oneVsMany = level && level->battleMode == "1vN";
    // Without a current level both flags are false and the plain entrance runs. In an infinite
    // level even battle order 1 counts as a later fight, so the opponent still strikes its pose.
    const bool first = level && level->battleOrder == 1.f && !level->isInfiniteLevel;
    // The lock and BossAppearInterval go up before anything is queued and come down in the
    // sequence's last step. No step in between clears them, so the sequence has to run to its end
    // to give control back.
    if (PlayerInfo* p = GM::profile()) p->inputLocked = true;
    BossAppearInterval = true;
    role->showReadySkillAnim();
    if (!ContentNode) return;

    // The steps run seconds after this method returns, so the lambdas hold a counted reference
    // that keeps the role alive until the sequence is released.
    engine::RefPtr<MatchstickPlayer> kept = role;
    engine::Vector<engine::FiniteTimeAction*> steps;
    if (withDelays) steps.pushBack(engine::DelayTime::create(1.f));
    steps.pushBack(engine::CallFunc::create([this, kept, withDelays, oneVsMany, first] {
        if (withDelays) {
            camera->setFocusNode(kept.get());
            setCameraCenterType(CameraCenterFocusNode);
        } else {
            // The camera's focus node is not set on this path. Only the centring mode changes, and
            // it depends on whether this is the first fight.
            setCameraCenterType(first ? CameraCenterMainAndFocus : CameraCenterFixed);
        }
        if (!oneVsMany) SoundManager::sharedManager()->play(11);
        kept->setVisible(true);
        kept->setTimeScale(1.f);
        kept->setReadyState();
    }));
    if (withDelays) steps.pushBack(engine::DelayTime::create(2.f));
    // The main role skips this whole block, so its entrance goes from the reveal straight to the
    // closing steps, or to the banner in "1vN".
    if (!role->isMainRole) {
        steps.pushBack(engine::CallFunc::create([this, withDelays] {
            rightBarHidden = false;
            if (withDelays) setCameraCenterType(CameraCenterMainAndFocus);
        }));
        if (!oneVsMany) {
            steps.pushBack(engine::DelayTime::create(1.f));
        } else {
            // A first opponent needs no camera change here, because both earlier branches have
            // already left it on CameraCenterMainAndFocus. A later one poses for 2 s before the
            // camera widens to that view.
            if (!first) {
                steps.pushBack(engine::CallFunc::create(
                    [kept] { kept->showSkillAnimOfSubType("entrancePoseShortDist", false, -1); }));
                steps.pushBack(engine::DelayTime::create(2.f));
                steps.pushBack(
                    engine::CallFunc::create([this] { setCameraCenterType(CameraCenterMainAndFocus); }));
            }
            steps.pushBack(engine::CallFunc::create([this] {
                // PlayersArray is read when the step runs, not when the sequence is built, so
                // fighters added in the meantime greet as well.
                for (MatchstickPlayer* other : PlayersArray)
                    other->showGreetingPose();
            }));
            steps.pushBack(engine::DelayTime::create(3.f));
        }
    }
    if (oneVsMany) {
        steps.pushBack(engine::CallFunc::create([this] { readyGoShow(); }));
        // The banners take 0.2 + 0.1 + 1 + 0.15 = 1.45 s, so 2 s lets them finish before the next
        // step unlocks input.
        steps.pushBack(engine::DelayTime::create(2.f));
    }
    steps.pushBack(engine::CallFunc::create([this, kept] {
        leftBarHidden = rightBarHidden = false;
        setCameraCenterType(CameraCenterBetweenRoles);
        BossAppearInterval = false;
        if (PlayerInfo* p = GM::profile()) p->inputLocked = p->stickLocked = false;
        // The focus is dropped only if it is still this role; a focus that something else has set
        // during the entrance is left alone.
        if (camera->getFocusNode() == kept.get()) camera->setFocusNode(nullptr);
        drawHpBar(kept->isMainRole ? "leftBar" : "rightBar", kept, false);
    }));
    ContentNode->runAction(engine::Sequence::create(steps));
}

// A shorter entrance than showRoleComeinAnim: the boss and its HP bar appear in the first step,
// and control returns 2 s later. The camera's focus node is not touched, and of the two profile
// locks only inputLocked is cleared.
void GameScene::showRoleComeinAnimForFightBossMode(MatchstickPlayer* boss) {
    if (!boss) return;
    if (PlayerInfo* p = GM::profile()) p->inputLocked = true;
    BossAppearInterval = true;
    boss->showEnterBattleAnim();
    if (!ContentNode) return;
    engine::RefPtr<MatchstickPlayer> kept = boss;
    ContentNode->runAction(engine::Sequence::create(engine::CallFunc::create([this, kept] {
                                                        SoundManager::sharedManager()->play(11);
                                                        kept->setVisible(true);
                                                        kept->setTimeScale(1.f);
                                                        kept->setReadyState();
                                                        drawHpBar("rightBar", kept, false);
                                                    }),
                                                    engine::DelayTime::create(2.f),
                                                    engine::CallFunc::create([this, kept] {
                                                        setCameraCenterType(CameraCenterBetweenRoles);
                                                        BossAppearInterval = false;
                                                        if (PlayerInfo* p = GM::profile())
                                                            p->inputLocked = false;
                                                        // The partner is recorded before the tutorial call,
                                                        // so it is already in place while that call runs.
                                                        tutorialPartner = kept;
                                                        prepareForNextTutorialIfNeeded();
                                                    })));
}

// Reveals "Ready" with a wipe, then slides "Go" in from the right. The word sits in a clipping
// panel, and the two move by equal and opposite amounts, so the word stands still on screen while
// the panel's window passes over it.
void GameScene::readyGoShow() {
    SoundManager::sharedManager()->play(31);
    const float width = getContentSize().width;
    const float height = getContentSize().height;

    engine::Sprite* ready = engine::Sprite::create("readyGo_Ready.png");
    if (!ready) ready = engine::Sprite::create();
    ready->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // One truncated width drives both movements, so they cancel exactly. Using the float size for
    // one of them would make the word drift.
    const int w = static_cast<int>(ready->getContentSize().width);
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setClippingEnabled(true);
    panel->setColor(engine::Color3B(255, 0, 0));
    panel->setContentSize(ready->getContentSize());
    panel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // With a scene 960 wide and w = 300, the panel starts at 480 - 100 - 300 = 80 and ends at 380.
    // The word's offset inside it goes from 300 to 0, so their sum stays 380 throughout.
    panel->setPosition(engine::Vec2(width * 0.5f - static_cast<float>(w / 3) - static_cast<float>(w),
                                    height * 0.5f - panel->getContentSize().height * 0.5f));
    panel->setName("readyGoPanel");
    addChild(panel, kBannerZ);
    ready->setPosition(engine::Vec2(static_cast<float>(w), 0.f));
    panel->addChild(ready);
    panel->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(static_cast<float>(w), 0.f)),
                                 engine::DelayTime::create(1.1f), engine::FadeOut::create(0.15f)));
    ready->runAction(engine::MoveTo::create(0.2f, engine::Vec2(0.f, 0.f)));

    engine::Sprite* go = engine::Sprite::create("readyGo_Go.png");
    if (!go) go = engine::Sprite::create();
    go->setName("readyGoGo");
    go->setPosition(engine::Vec2(width + go->getContentSize().width * 0.5f, height * 0.5f));
    addChild(go, kBannerZ);
    // "Go" removes the panel in its own last steps, since the panel's sequence only fades. The
    // counted reference keeps that call valid even if the panel has left the scene earlier.
    engine::RefPtr<engine::Node> keptPanel = panel;
    go->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::MoveTo::create(0.1f, engine::Vec2(width / 2, height / 2)),
        engine::DelayTime::create(1.f), engine::FadeOut::create(0.15f),
        engine::CallFunc::create([keptPanel] { keptPanel->removeFromParent(); }),
        engine::RemoveSelf::create()));
}

void GameScene::updateRolesIcon(bool self, int index) {
    const std::vector<engine::ui::ImageView*>& icons = self ? selfDuelIcons : enemyDuelIcons;
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. An index with no icon is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= icons.size()) return;
    engine::ui::ImageView* icon = icons[static_cast<std::size_t>(index)];
    // The icon is named after the book's beaten look.
    icon->loadTexture(icon->getName());
    if (engine::Node* fork = icon->getChildByName("fork")) {
        fork->setVisible(true);
        fork->setScale(3.f);
        fork->runAction(engine::ScaleTo::create(0.2f, 1.f));
    }
    std::vector<engine::FiniteTimeAction*> shake;
    // The offsets add up to zero: the icon passes through +15, -15, 0, +15, -15 and 0 in 0.3 s.
    // Any change to the list must keep that sum, or each call leaves the icon displaced.
    for (float dy : {15.f, -30.f, 15.f, 15.f, -30.f, 15.f})
        shake.push_back(engine::MoveBy::create(0.05f, engine::Vec2(0.f, dy)));
    icon->runAction(engine::Sequence::create(shake));
    if (auto* border = dynamic_cast<engine::Sprite*>(icon->getChildByName("border")))
        border->setTexture("kungfuIcon/border_1.png");
}

// Flashes a glow over one icon for 0.6 s. The glow is a child of the icon, so it follows the icon
// if updateRolesIcon is shaking it at the same time.
void GameScene::imgBlink(bool self, int index) {
    const std::vector<engine::ui::ImageView*>& icons = self ? selfDuelIcons : enemyDuelIcons;
    if (index < 0 || static_cast<std::size_t>(index) >= icons.size()) return;
    engine::ui::ImageView* icon = icons[static_cast<std::size_t>(index)];
    const engine::Size size = icon->getContentSize();
    engine::ui::ImageView* glow = engine::ui::ImageView::create("playerinfobar/fraglight.png");
    // Without this the image view would take its texture's size and the explicit size below would
    // not hold. The glow ends up 2.5 units wider than the icon on each side.
    glow->ignoreContentAdaptWithSize(false);
    glow->setContentSize(engine::Size(size.width + 5.f, size.height + 5.f));
    glow->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    icon->addChild(glow);
    glow->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f),
        engine::CallFunc::create([] { SoundManager::sharedManager()->play(11); }),
        engine::RemoveSelf::create()));
}
