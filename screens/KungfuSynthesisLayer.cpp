/*
 * Runs the flights from one scheduled callback: Show sets the timer, ClassificationAnimation
 * starts an icon for each new fragment that has a target, and land counts them in. originPoint,
 * flyTargets and the handlers must be set before that timer fires, since they are first read then
 * or later. Every flight is started within the one callback, so m_started is final before the
 * first landing is compared with it.
 */
#include "screens/KungfuSynthesisLayer.h"

#include <vector>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/KungfuScreenParts.h"

namespace {

constexpr float kStartScale = 1.8f;
constexpr float kEndScale = 0.8f;
constexpr int kFlightSound = 10;

bool scrollsGrid(const std::string& category) {
    return category == "ksd" || category == "tq";
}

} // namespace

KungfuSynthesisLayer* KungfuSynthesisLayer::create() {
    auto* layer = new KungfuSynthesisLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool KungfuSynthesisLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; swallowing applies only to claimed touches, so the screen
    // below would otherwise still react.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

KungfuSynthesisLayer::~KungfuSynthesisLayer() {
    // Done in the destructor so that the list is emptied however the layer goes, even when it is
    // removed before any flight started.
    if (PlayerInfo* p = GM::profile()) p->newChipArray.clear();
}

void KungfuSynthesisLayer::Show() {
    scheduleOnce([this](float dt) { ClassificationAnimation(dt); }, kStartDelay, "_classification_");
}

void KungfuSynthesisLayer::ClassificationAnimation(float) {
    PlayerInfo* p = GM::profile();
    // Counted references keep the records alive for the flights, whatever happens to the profile's
    // array meanwhile.
    std::vector<engine::RefPtr<SkillBookInfo>> fragments;
    if (p)
        for (SkillBookInfo* f : p->newChipArray)
            if (f) fragments.emplace_back(f);
    float familyOffset = 0.f;
    // The map is sorted by key, so families fly in the order of their category strings, not in the
    // order of collection.
    for (const auto& [category, target] : flyTargets) {
        int k = 0;
        for (const engine::RefPtr<SkillBookInfo>& fragment : fragments) {
            if (fragment->categoryId != category) continue;
            if (scrollsGrid(category)) m_scrollAtEnd = true;
            engine::Sprite* icon = kungfu_parts::sprite(fragment->getIconFile(false));
            icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            icon->setPosition(originPoint);
            icon->setScale(kStartScale);
            icon->setOpacity(0);
            addChild(icon);
            // With three fragments in the first family and one in the second, the delays are 0,
            // 0.1 and 0.2 s, then 0.1 s.
            const float f = static_cast<float>(k) * kIconStep + familyOffset;
            ++k;
            ++m_started;
            const int numberInFamily = k;
            engine::RefPtr<SkillBookInfo> held = fragment;
            // All four sequences wait the same f and run side by side, so sound, move, shrink and
            // fade begin together, and land is called as the fade ends, at f + 0.2 s.
            icon->runAction(engine::Spawn::create(
                engine::Sequence::create(engine::DelayTime::create(f), engine::CallFunc::create([] {
                                             SoundManager::sharedManager()->play(kFlightSound);
                                         })),
                engine::Sequence::create(engine::DelayTime::create(f),
                                         engine::MoveTo::create(kFlightSeconds, target)),
                engine::Sequence::create(engine::DelayTime::create(f),
                                         engine::ScaleTo::create(kFlightSeconds, kEndScale)),
                engine::Sequence::create(
                    engine::DelayTime::create(f), engine::FadeIn::create(kFlightSeconds),
                    engine::CallFuncN::create([this, held, numberInFamily](engine::Node* node) {
                        land(node, held.get(), numberInFamily);
                    }))));
        }
        // Only a family that launched something pushes the next one back, so cells without new
        // fragments leave no gap.
        if (k > 0) familyOffset += kFamilyStep;
    }
    // A fragment without a cell to fly to starts no flight; with none started there is nothing to wait for.
    if (m_started == 0) removeFromParent();
}

void KungfuSynthesisLayer::land(engine::Node* icon, SkillBookInfo* fragment, int numberInFamily) {
    // The sprite goes after its action has finished this step.
    if (icon) icon->runAction(engine::RemoveSelf::create());
    if (m_handler) m_handler(fragment, numberInFamily);
    // The fly-in ends with the last landing, which need not be the last icon started: a family's later
    // icons can still be on their way when the next family's first one arrives.
    if (++m_landed < m_started) return;
    if (m_scrollAtEnd && m_scrollHandler) m_scrollHandler();
    // This can release the layer, so it stays last: the handlers above are members and must run
    // first.
    removeFromParent();
}
