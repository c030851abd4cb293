// The map's decorations (sun rays, the bottom sweep, the running light around the centred card), the
// first-launch page and the lock animation.
#include <algorithm>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hub/MainScene.h"
#include "hub/MapLayer.h"
#include "records/PlayerInfo.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::Node;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

namespace {

struct RaySteps {
    const char* name;
    float delay, fadeIn, hold, fadeOut;
};

// The cycles last 4, 3.2, 3.6 and 4 seconds, delay included on every round, so the middle two rays
// drift against the others, while the last stays 1.2 s behind the first.
constexpr RaySteps kRays[] = {
    {"sunline_1", 0.f, 1.f, 2.f, 1.f},
    {"sunline_2", 0.4f, 0.8f, 1.2f, 0.8f},
    {"sunline_3", 1.f, 0.8f, 1.f, 0.8f},
    {"sunline_4", 1.2f, 0.8f, 1.2f, 0.8f},
};

constexpr float kBottomSweepSeconds = 8.f;
constexpr float kLineRunSeconds = 2.f;
constexpr float kLineShrinkSeconds = 0.9f;
// Half of the running light's 5.8 s cycle: one 2 s run plus one 0.9 s corner turn. It must stay
// the sum of the two constants above, or the strips fall out of step.
constexpr float kLineHalfPeriod = 2.9f;
constexpr float kWideScreenRatio = 2.f;
constexpr float kWideScreenScale = 0.8f;
constexpr float kWideScreenDrop = 100.f;
constexpr float kFirstTextDelay = 0.8f;
constexpr float kTextDelayStep = 0.1f;
constexpr float kTextFade = 0.1f;

// Each call adds an endless loop and stops none, so a given loop must be started once per node.
void forever(Node* node, const std::vector<FiniteTimeAction*>& steps) {
    if (node) node->runAction(engine::RepeatForever::create(Sequence::create(steps)));
}

// An instant step that moves the node's anchor and position (and optionally its scale) inside a sequence.
CallFunc* reAnchor(Node* node, Vec2 anchor, Vec2 position) {
    // Scaling shrinks a strip towards its anchor, so the pivot jumps to the far corner before the
    // shrink. Anchor and position change in one step; changed apart, a frame could show the strip
    // out of place.
    return CallFunc::create([node, anchor, position] {
        node->setAnchorPoint(anchor);
        node->setPosition(position);
    });
}
CallFunc* reAnchor(Node* node, Vec2 anchor, Vec2 position, float sx, float sy) {
    return CallFunc::create([node, anchor, position, sx, sy] {
        node->setAnchorPoint(anchor);
        node->setPosition(position);
        node->setScale(sx, sy);
    });
}
CallFunc* scaleAt(Node* node, float sx, float sy) {
    return CallFunc::create([node, sx, sy] { node->setScale(sx, sy); });
}

} // namespace

void MapLayer::sunlightAnimation(float) {
    Node* sunlight = m_rootNode ? m_rootNode->getChildByName("sunlight") : nullptr;
    if (!sunlight) return;
    for (const RaySteps& ray : kRays) {
        Node* node = sunlight->getChildByName(ray.name);
        if (!node) continue;
        node->setOpacity(0);
        std::vector<FiniteTimeAction*> steps;
        if (ray.delay > 0.f) steps.push_back(DelayTime::create(ray.delay));
        steps.push_back(FadeIn::create(ray.fadeIn));
        steps.push_back(DelayTime::create(ray.hold));
        steps.push_back(FadeOut::create(ray.fadeOut));
        forever(node, steps);
    }
}

void MapLayer::bottomLightAnmi() {
    Node* bottom = m_rootNode ? m_rootNode->getChildByName("bottom") : nullptr;
    if (!bottom) return;
    const float w = bottom->getContentSize().width;
    const float winW = engine::Director::getInstance()->getWinSize().width;
    // The first sweep starts where the layout put the node, later ones from the Place. For a node
    // anchored at its middle, that is just past the left edge, and the move ends just past the
    // right: with a width of 400 and a window of 2208 it goes from x -200 to 2408.
    forever(bottom, {MoveBy::create(kBottomSweepSeconds, Vec2(winW + w, 0.f)),
                     engine::Place::create(Vec2(-w * 0.5f, 5.f))});
}

// Two lights run round the frame on opposite sides. line_0 and line_2 take the left and right
// sides during the first 2 s, line_1 and line_3 the top and bottom from 2.9 s to 4.9 s. Eight
// separate loops make the picture, and they meet at the corners only because each lasts exactly
// 5.8 s.
void MapLayer::LineAnimation() {
    if (m_currentIndex < 0 || m_currentIndex >= kCardCount || m_lineStarted[m_currentIndex]) return;
    Node* card = m_levelNode ? m_levelNode->getChildByTag(m_currentIndex) : nullptr;
    Node* frame = card ? card->getChildByName("lightLine") : nullptr;
    if (!frame) return;
    Node* l0 = frame->getChildByName("line_0");
    Node* l1 = frame->getChildByName("line_1");
    Node* l2 = frame->getChildByName("line_2");
    Node* l3 = frame->getChildByName("line_3");
    Node* t0 = frame->getChildByName("line_0_0");
    Node* t1 = frame->getChildByName("line_1_0");
    Node* t2 = frame->getChildByName("line_2_0");
    Node* t3 = frame->getChildByName("line_3_0");
    if (!l0 || !l1 || !l2 || !l3 || !t0 || !t1 || !t2 || !t3) return;
    const float W = frame->getContentSize().width;
    const float H = frame->getContentSize().height;
    // The height of line_0 serves as the length of every strip: the top and bottom ones travel W -
    // h0, so their width has to equal it. With W 500 and h0 100 the top strip moves 400 and its
    // right end stops at 500.
    const float w0 = l0->getContentSize().width;
    const float h0 = l0->getContentSize().height;

    t0->setScale(1.f, 0.f);
    t2->setScale(1.f, 0.f);
    t1->setScale(0.f, 1.f);
    t3->setScale(0.f, 1.f);
    l0->setPosition(0.f, 0.f);
    l1->setPosition(0.f, H);
    l2->setPosition(W, H);
    l3->setPosition(W, 0.f);

    const float tail = kLineHalfPeriod + kLineRunSeconds; // 4.9 s
    // Up the left edge, into the top-left corner.
    forever(l0, {MoveBy::create(kLineRunSeconds, Vec2(0.f, H - h0)),
                 reAnchor(l0, Vec2(1.f, 1.f), Vec2(w0, H)), ScaleTo::create(kLineShrinkSeconds, 1.f, 0.f),
                 reAnchor(l0, Vec2(0.f, 0.f), Vec2(0.f, 0.f), 1.f, 0.f), DelayTime::create(kLineHalfPeriod),
                 scaleAt(l0, 1.f, 1.f)});
    // Grows from 4.9 s to 5.8 s, just while l3 shrinks into the bottom-left corner, then drops to
    // zero as l0 reappears at full length for the next round.
    forever(t0,
            {DelayTime::create(tail), ScaleTo::create(kLineShrinkSeconds, 1.f, 1.f), scaleAt(t0, 1.f, 0.f)});
    // Along the top to the right, into the top-right corner.
    forever(l1, {DelayTime::create(kLineHalfPeriod), scaleAt(l1, 1.f, 1.f),
                 MoveBy::create(kLineRunSeconds, Vec2(W - h0, 0.f)), reAnchor(l1, Vec2(1.f, 1.f), Vec2(W, H)),
                 ScaleTo::create(kLineShrinkSeconds, 0.f, 1.f),
                 reAnchor(l1, Vec2(0.f, 1.f), Vec2(0.f, H), 0.f, 1.f)});
    // Grows from 2 s to 2.9 s while l0 shrinks into the top-left corner, then gives way to l1. The
    // closing delay fills the loop up to 5.8 s.
    forever(t1, {DelayTime::create(kLineRunSeconds), ScaleTo::create(kLineShrinkSeconds, 1.f, 1.f),
                 scaleAt(t1, 0.f, 1.f), DelayTime::create(kLineHalfPeriod)});
    // Down the right edge, into the bottom-right corner.
    forever(l2, {MoveBy::create(kLineRunSeconds, Vec2(0.f, -(H - h0))),
                 reAnchor(l2, Vec2(1.f, 0.f), Vec2(W, 0.f)), ScaleTo::create(kLineShrinkSeconds, 1.f, 0.f),
                 reAnchor(l2, Vec2(1.f, 1.f), Vec2(W, H), 1.f, 0.f), DelayTime::create(kLineHalfPeriod),
                 scaleAt(l2, 1.f, 1.f)});
    forever(t2,
            {DelayTime::create(tail), ScaleTo::create(kLineShrinkSeconds, 1.f, 1.f), scaleAt(t2, 1.f, 0.f)});
    // Along the bottom to the left, into the bottom-left corner.
    forever(l3, {DelayTime::create(kLineHalfPeriod), scaleAt(l3, 1.f, 1.f),
                 MoveBy::create(kLineRunSeconds, Vec2(-(W - h0), 0.f)),
                 reAnchor(l3, Vec2(0.f, 0.f), Vec2(0.f, 0.f)), ScaleTo::create(kLineShrinkSeconds, 0.f, 1.f),
                 reAnchor(l3, Vec2(1.f, 0.f), Vec2(W, 0.f), 0.f, 1.f)});
    forever(t3, {DelayTime::create(kLineRunSeconds), ScaleTo::create(kLineShrinkSeconds, 1.f, 1.f),
                 scaleAt(t3, 0.f, 1.f), DelayTime::create(kLineHalfPeriod)});
    // Marked only after every loop has started, so a call that stopped at a missing node is tried
    // again next time, while a finished card never gets a second set.
    m_lineStarted[m_currentIndex] = true;
}

void MapLayer::firstLaunch() {
    GM::Platform::showBannerAd(false);
    MainScene* hub = MainScene::currentScene();
    Node* page = hub ? engine::CSLoader::createNode(kFirstLaunchFile) : nullptr;
    if (!page) return;
    // Anchored at the middle of its bottom edge, the page stays on the hub's lower edge and grows
    // upwards and to both sides. The scale never falls below 1: a device height of 1863 gives 1.5,
    // one of 1000 still gives 1.
    page->setAnchorPoint(Vec2(0.5f, 0.f));
    page->setIgnoreAnchorPointForPosition(false);
    page->setPosition(hub->getContentSize().width * 0.5f, 0.f);
    page->setScale(std::max(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
    hub->addChild(page);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A window of 2688 by 1242 has a ratio of 2.16 and takes this branch; 2208 by 1242, at 1.78,
    // does not. setScale replaces the scale the layout gave a child, it does not multiply it.
    if (win.height > 0.f && win.width / win.height > kWideScreenRatio) {
        for (Node* child : page->getChildren()) {
            if (child->getName() == "bigBg") continue;
            child->setScale(kWideScreenScale);
            if (child->getName() == "page1" || child->getName() == "bg")
                child->setPositionY(child->getPositionY() - kWideScreenDrop);
        }
    }
    if (Node* page1 = page->getChildByName("page1")) {
        // Texts start at 0.8 s, 0.9 s, 1.0 s and so on, each fully shown as the next begins. A txt
        // child that is no Text uses up no step.
        float delay = kFirstTextDelay;
        for (Node* child : page1->getChildren()) {
            const std::string& name = child->getName();
            if (name.find("txt") != std::string::npos) {
                auto* text = dynamic_cast<engine::ui::Text*>(child);
                if (!text) continue;
                text->setOpacity(0);
                text->setFontName(GM::Local::gameFont());
                text->setString(GM::Local::localString(text->getString()));
                text->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(kTextFade)));
                delay += kTextDelayStep;
            } else if (name == "black") {
                child->setOpacity(0);
                child->runAction(Sequence::create(DelayTime::create(0.7f), FadeIn::create(0.2f)));
            }
        }
    }
    if (auto* start = page->getChildByName<engine::ui::Button*>("btn_start")) {
        if (auto* txt = start->getChildByName<engine::ui::Text*>("txt")) {
            txt->setFontName(GM::Local::gameFont());
            txt->setString(GM::Local::localString(txt->getString()));
        }
        // Sound and press effect belong to the touch going down. The battle is entered by the
        // separate click listener, so a press dragged off the button starts nothing.
        start->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
            SoundManager::sharedManager()->play(0);
            static_cast<Node*>(static_cast<engine::ui::Button*>(sender))
                ->runAction(UIButtonAction::createBtnClick(1.f));
        });
        start->addClickEventListener([](engine::Ref*) {
            if (PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo()) p->enterGameScene();
        });
    }
    // Nothing under the page reacts while it shows.
    auto* barrier = engine::EventListenerTouchOneByOne::create();
    // Swallowing needs both this flag and a true from onTouchBegan. The listener ranks with the
    // page's place in the scene graph, so btn_start, drawn above the page as its child, still gets
    // its touch first.
    barrier->setSwallowTouches(true);
    barrier->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(barrier,
                                                                                                  page);
}

void MapLayer::lockAnimation(engine::ui::Button* button) {
    if (!button) return;
    SoundManager::sharedManager()->play(2);
    Node* lock = button->getChildByName("suo");
    // The four moves add up to zero (-20 + 40 - 40 + 20), so the button ends where it started
    // after 0.3 s of shaking.
    button->runAction(Sequence::create(
        MoveBy::create(0.05f, Vec2(0.f, -20.f)), MoveBy::create(0.1f, Vec2(0.f, 40.f)),
        MoveBy::create(0.1f, Vec2(0.f, -40.f)), MoveBy::create(0.05f, Vec2(0.f, 20.f)),
        CallFunc::create([this, lock] {
            SoundManager::sharedManager()->play(1);
            if (!lock) return;
            // The cover is cleared once the lock has risen, and RemoveSelf has to come last, since
            // removal ends the node's remaining actions. Without a suo child the cover stays as it
            // is.
            lock->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0.f, 30.f)),
                                             CallFunc::create([this] { setBgVisible(false); }),
                                             engine::RemoveSelf::create()));
        })));
}
