/*
 * Shows a sideways scrolling strip of scene cards, tracks the card nearest the middle and opens a
 * game or the selection screen from it. init loads the layout, then loadLevels positions the strip
 * through scrollTo, clones the cards and attaches the scroll listener. While the strip moves,
 * updateSkillItem restyles the cards and picks m_currentIndex; when scrolling ends or a card is
 * tapped, skillDidSelected carries that index to the profile's curScene and the hub background.
 * Card index times kSceneStep is the scene number throughout.
 */
#include "hub/MapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hub/HubScreens.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

using engine::ui::ScrollView;
using engine::ui::Widget;

namespace {

// titleKey is a localisation key; visitedKey is the store flag itemClickSkill sets when the
// selected, unlocked card is tapped.
struct CardRow {
    const char* titleKey;
    int floors; // 0: endless
    const char* visitedKey;
};

// The position in this table is the card index, and with it the scene number and the picture
// number (index + 1). Reordering rows would attach titles, floor counts and visited flags to other
// scenes.
constexpr CardRow kCards[MapLayer::kCardCount] = {
    {"挑战模式", 12, "_warehouse_"},   {"单挑模式", 30, "_teahouse_"},  {"限时模式", 24, "_desert_"},
    {"生存模式", 40, "_kungfuplaza_"}, {"无限模式", 0, "_greentower_"},
};

// Entry k belongs to card k + 1; the first card has no tour. A missing flag reads as true, meaning
// the tour is still to come.
constexpr const char* kTourKeys[4] = {"_moveTo5__", "_moveTo10__", "_moveTo15__", "_moveTo20__"};
constexpr const char* kProgressFormat = "【挑战到%s层 共%d层】";
constexpr const char* kEndlessProgressFormat = "【最高楼层%s层 无限楼层】";
constexpr const char* kCardPicture = "res/MainSceneRes/MainSroll/bg%d.png";
constexpr const char* kHubBackground = "res/MainSceneRes/bgRes/bg%d.png";
constexpr float kTourScrollSeconds = 2.5f;
constexpr float kTourHoldSeconds = 5.f;
constexpr float kSnapSeconds = 1.f;
// Share of the scroll range between neighbouring cards: card 2 is at 50, card 4 at 100. It goes
// together with the inner width set in loadLevels.
constexpr float kPercentPerCard = 25.f;
constexpr int kCardSelectedSound = 3;
constexpr int kCentredZ = 8;
constexpr int kSunLightZ = 4;

// The pattern must hold exactly one int conversion. numbered(kCardPicture, 1) gives
// "res/MainSceneRes/MainSroll/bg1.png"; results beyond 95 characters would be cut off.
std::string numbered(const char* pattern, int n) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Fills a localised template by substitution: "%s" takes the floor, "%d" the floor count. The template is
// never used as a printf format, so a translation with other conversions cannot read missing arguments.
std::string fillProgress(const char* key, int floor, int floors) {
    // Only the first "%s" and the first "%d" are replaced, and one that is absent is skipped, so
    // the endless template simply ignores floors. Floor 7 of 12 turns the untranslated
    // kProgressFormat into "【挑战到7层 共12层】".
    std::string text = GM::Local::localString(key);
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, std::to_string(floor));
    if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(floors));
    return text;
}

} // namespace

MapLayer* MapLayer::create() {
    return engine::createObject<MapLayer>();
}

MapLayer::~MapLayer() = default;

std::vector<std::string> MapLayer::pictureNames() {
    std::vector<std::string> names = engine::CSLoader::getImageNames(kLayoutFile);
    // buildCard loads these pictures by name, so they are added to the layout's own; the files
    // count from 1.
    for (int i = 0; i < kCardCount; ++i)
        names.push_back(numbered(kCardPicture, i + 1));
    return names;
}

bool MapLayer::init() {
    if (!engine::Layer::init()) return false;
    // itemClickSkill ignores taps while this flag is set, so a map opened after a battle would not
    // react without the reset.
    if (PlayerInfo* p = GM::profile()) p->isEnteringBattle = false;
    m_lineStarted.fill(false);
    if (engine::Node* root = engine::CSLoader::createNode(kLayoutFile)) {
        addChild(root);
        // loadLevels works from m_rootNode, so it has to be set first. If the layout fails to
        // load, m_levelNode stays unset and the scroll methods return early or skip the strip.
        m_rootNode = root;
        setContentSize(root->getContentSize());
    }
    loadLevels();
    sunlightAnimation(0.f);
    bottomLightAnmi();
    return true;
}

// Answers for the profile's curScene, not for m_currentIndex; the two can differ while the strip
// is moving, until skillDidSelected runs.
bool MapLayer::isCurrentSceneUnlocked() const {
    PlayerInfo* p = GM::profile();
    return p && p->isUnlockedScene(p->curScene);
}

// ---- Building

void MapLayer::loadLevels() {
    if (!m_rootNode) return;
    const engine::Vector<engine::Node*> children = m_rootNode->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        if (name == "ScrollView") {
            auto* view = dynamic_cast<ScrollView*>(child);
            if (!view) continue;
            // Seven thirds of the design width: in a view one design width wide that leaves four
            // thirds to scroll, so a step of 25 percent moves the strip by one third.
            view->setInnerContainerSize(engine::Size(kDesignWidth / 3.f * 7.f, 0.f));
            // Runs before the listener exists and settles curScene and the start position, which
            // the updateSkillItem call at the end of this branch reads.
            scrollTo(view);
            auto* single = m_rootNode->getChildByName<Widget*>("single");
            if (!single) continue;
            for (int i = 0; i < kCardCount; ++i) {
                Widget* card = single->clone();
                card->setPosition(kCentreX + kCardSpacing * static_cast<float>(i), kCardY);
                view->addChild(card, 0);
                buildCard(card, i);
            }
            // updateSkillItem does nothing until this is set, so the cards are complete before
            // they are first styled.
            m_levelNode = view;
            view->addEventListener([this](engine::Ref*, ScrollView::EventType type) {
                updateSkillItem();
                if (type == ScrollView::EventType::SCROLLING_ENDED) skillDidSelected(true);
            });
            // No scroll event has come yet, so the opening scale, opacity and current index are
            // worked out here.
            updateSkillItem();
        } else if (name == "main_light1_2") {
            // Widens the strip on screens lower than the design: half the design height gives 2,
            // while a taller screen stays at 1.
            const float scaleX = std::max(1.f, kDesignHeight / GM::Platform::getDeviceHeight());
            child->setScaleX(scaleX);
            if (!GM::GameManager::sharedManager()->isFestival()) continue;
            engine::Sprite* border = engine::Sprite::create("festival/border.png");
            if (!border) continue;
            border->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            border->setPosition(child->getPosition());
            border->setScaleX(scaleX);
            addChild(border);
            const engine::Size& bs = border->getContentSize();
            if (engine::Sprite* left = engine::Sprite::create("festival/left.png")) {
                left->setAnchorPoint(engine::Vec2(0.f, 0.5f));
                left->setPosition(0.f, bs.height - 40.f);
                border->addChild(left);
            }
            if (engine::Sprite* right = engine::Sprite::create("festival/right.png")) {
                right->setAnchorPoint(engine::Vec2(1.f, 0.5f));
                // On devices this check reports, the right ornament moves 30 units inwards. Its
                // position is in the border's coordinates, as it is the border's child.
                right->setPosition(GM::Platform::isBangDevicePlatform() ? bs.width - 30.f : bs.width, 15.f);
                border->addChild(right);
            }
        }
    }
}

void MapLayer::buildCard(Widget* card, int i) {
    PlayerInfo* p = GM::profile();
    // The template is hidden in the layout; its copies are the cards.
    card->setVisible(true);
    card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (auto* picture = card->getChildByName<engine::ui::ImageView*>("bg"))
        picture->loadTexture(numbered(kCardPicture, i + 1));
    // updateSkillItem reads the tag back as m_currentIndex, and setBgVisible finds the card by it.
    card->setTag(i);
    card->setTouchEnabled(true);
    // Lets a drag that begins on a card still reach the scroll view.
    card->setSwallowTouches(false);
    if (i == 0) m_firstCard = card;

    const CardRow& row = kCards[i];
    const int scene = i * kSceneStep;
    // The first card counts as unlocked even without a profile; its progress text then stays
    // empty, as on locked cards.
    const bool unlocked = i == 0 || (p && p->isUnlockedScene(scene));
    if (engine::Node* title = card->getChildByName("title")) {
        if (auto* label = title->getChildByName<engine::ui::Text*>("label")) {
            label->setFontName(GM::Local::gameFont());
            label->setString(GM::Local::localString(row.titleKey));
        }
        if (auto* progress = title->getChildByName<engine::ui::Text*>("clgLabel")) {
            progress->setFontName(GM::Local::gameFont());
            std::string text;
            if (unlocked && p) {
                const int floor = p->getFloorForScene(scene);
                text = row.floors > 0 ? fillProgress(kProgressFormat, floor, row.floors)
                                      : fillProgress(kEndlessProgressFormat, floor, 0);
            }
            progress->setString(text);
        }
    }
    card->setTouchIntervalEnabled(false);
    // Overrides the setting above: a locked card takes no taps. The state is fixed here, so a
    // scene unlocked later needs a newly built map.
    card->setTouchEnabled(unlocked);
    card->addClickEventListener([this](engine::Ref* sender) { itemClickSkill(sender); });
    if (auto* lock = card->getChildByName<Widget*>("buyBtn")) {
        lock->setTouchEnabled(false);
        for (engine::Node* part : lock->getChildren()) {
            const std::string& name = part->getName();
            // The two named lock parts show on locked cards; other children of the button stay
            // hidden.
            part->setVisible((name == "suo1" || name == "suo") && !unlocked);
        }
    }
}

void MapLayer::scrollTo(ScrollView* view) {
    auto* store = engine::UserDefault::getInstance();
    // Read before the loop below, which changes the store but not this copy; the start position
    // depends on that.
    for (std::size_t k = 0; k < m_tourPending.size(); ++k)
        m_tourPending[k] = store->getBoolForKey(kTourKeys[k], true);
    PlayerInfo* p = GM::profile();
    for (std::size_t k = 0; k < m_tourPending.size() && p; ++k) {
        const int scene = static_cast<int>(k + 1) * kSceneStep;
        // Takes the lowest pending card whose scene is unlocked and then stops, so one opening of
        // the map plays at most one tour.
        if (!m_tourPending[k] || !p->isUnlockedScene(scene)) continue;
        const float percent = kPercentPerCard * static_cast<float>(k + 1);
        // The view takes no touches for 7.5 s, the 2.5 s scroll plus the 5 s hold, so a drag
        // cannot interrupt the tour.
        runAction(
            engine::Sequence::create(engine::CallFunc::create([view, percent] {
                                         view->setTouchEnabled(false);
                                         view->scrollToPercentHorizontal(percent, kTourScrollSeconds, true);
                                     }),
                                     engine::DelayTime::create(kTourScrollSeconds + kTourHoldSeconds),
                                     engine::CallFunc::create([view] { view->setTouchEnabled(true); })));
        p->curScene = scene;
        store->setBoolForKey(kTourKeys[k], false);
        break;
    }
    store->flush();

    float offset = 0.f;
    const int scene = p ? p->curScene : 0;
    const int index = scene / kSceneStep;
    if (scene == 0) {
        m_selectedIndex = m_backgroundIndex = 0;
    } else if (scene % kSceneStep == 0 && index >= 1 && index < kCardCount && !m_tourPending[index - 1]) {
        m_selectedIndex = m_backgroundIndex = index;
        offset = kCardSpacing * static_cast<float>(index);
    }
    view->setInnerContainerPosition(engine::Vec2(view->getPositionX() - offset, view->getPositionY()));
}

// ---- Taps and scrolling

void MapLayer::itemClickSkill(engine::Ref* sender) {
    PlayerInfo* p = GM::profile();
    if (!p || p->isEnteringBattle) return;
    if (auto* node = dynamic_cast<engine::Node*>(sender)) {
        // Reverses the placement kCentreX + kCardSpacing * i from loadLevels. If kCentreX is 1.5
        // spacings, card 2 lies at 3.5, which is cut to 3 and gives index 2. The clamp keeps the
        // result from going below 0.
        const int a = static_cast<int>(node->getPositionX() / kCardSpacing);
        m_currentIndex = std::max(a - 1, 0);
        if (m_levelNode)
            m_levelNode->scrollToPercentHorizontal(kPercentPerCard * static_cast<float>(m_currentIndex),
                                                   kSnapSeconds, true);
    }
    // The first tap on a card that is not selected just selects it; a tap on the selected card
    // goes on to play. Scrolling to a card selects it too, through skillDidSelected, so one tap is
    // then enough.
    if (m_selectedIndex != m_currentIndex) {
        m_selectedIndex = m_currentIndex;
    } else if (p->isUnlockedScene(p->curScene)) {
        // With fewer than two skill books the selection screen is skipped: HP is restored and the
        // game starts directly, or through firstLaunch the first time.
        if (p->skillBookInfoMap.size() < 2) {
            p->recoverFullHP(nullptr);
            auto* store = engine::UserDefault::getInstance();
            if (store->getBoolForKey(kFirstLaunchKey, true)) {
                store->setBoolForKey(kFirstLaunchKey, false);
                store->flush();
                firstLaunch();
            } else {
                p->enterGameScene();
            }
        } else {
            if (MainScene* hub = MainScene::currentScene())
                if (auto* make = HubScreens::registered().selection)
                    if (engine::Node* selection = make(m_currentIndex)) hub->addChild(selection);
        }
        if (m_currentIndex >= 0 && m_currentIndex < kCardCount) {
            auto* store = engine::UserDefault::getInstance();
            store->setBoolForKey(kCards[m_currentIndex].visitedKey, true);
            store->flush();
        }
    }
    // Passing false avoids a second scroll and the sound, since the strip was already sent to the
    // card above.
    skillDidSelected(false);
}

void MapLayer::skillDidSelected(bool scroll) {
    if (scroll) {
        if (m_levelNode)
            m_levelNode->scrollToPercentHorizontal(kPercentPerCard * static_cast<float>(m_currentIndex),
                                                   kSnapSeconds, true);
        SoundManager::sharedManager()->play(kCardSelectedSound);
    }
    PlayerInfo* p = GM::profile();
    // Set before the early return below, so curScene follows the index even when the background
    // needs no change.
    if (p && m_currentIndex >= 0 && m_currentIndex < kCardCount) p->curScene = m_currentIndex * kSceneStep;
    if (m_backgroundIndex == m_currentIndex) return;
    m_selectedIndex = m_currentIndex;
    m_backgroundIndex = m_currentIndex;
    // The hub may be between scenes (a transition, or a newer hub replacing this one): then nothing shows
    // the background and there is nothing to switch.
    MainScene* hub = MainScene::currentScene();
    engine::Node* root = hub ? hub->getRootNode() : nullptr;
    auto* background = root ? root->getChildByName<engine::Sprite*>("bg") : nullptr;
    if (!background) return;
    const std::string picture = numbered(kHubBackground, m_currentIndex + 1);
    // The texture is swapped at the end of the fade out, while the sprite is invisible. The name
    // is captured by value because the callback runs after this method has returned.
    background->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.25f), engine::CallFuncN::create([picture](engine::Node* node) {
            static_cast<engine::Sprite*>(node)->setTexture(picture);
        }),
        engine::FadeIn::create(0.1f)));
}

void MapLayer::updateSkillItem() {
    if (!m_levelNode) return;
    // Adding the container's x to a card's own x gives its place in the view, and d is its
    // distance from the middle.
    const float x = m_levelNode->getInnerContainerPosition().x;
    const bool unlocked = isCurrentSceneUnlocked();
    const engine::Vector<engine::Node*> cards = m_levelNode->getChildren();
    for (engine::Node* child : cards) {
        // The sun light is a child of the same scroll view but no card. Its z order lies between
        // the side cards at 0 and the centred card at 8.
        if (child->getName() == "sunLight") {
            child->setLocalZOrder(kSunLightZ);
            continue;
        }
        engine::Node* light = child->getChildByName("lightLine");
        const float d = std::fabs(x + child->getPositionX() - kCentreX);
        if (d >= kCentreX) {
            if (light) light->setVisible(false);
            continue;
        }
        // Closeness runs from 1 in the middle towards 0 at distance kCentreX.
        const float g = 1.f - d / kCentreX;
        engine::Node* title = child->getChildByName("title");
        // If no card passes this mark, m_currentIndex keeps its value. The title fades in
        // proportion above it and faster below: g = 0.8 gives 204, g = 0.5 gives 38, and 0.35 or
        // less gives 0.
        if (g > 0.6f) {
            m_currentIndex = child->getTag();
            child->setLocalZOrder(kCentredZ);
            if (title) title->setOpacity(static_cast<uint8_t>(g * 255.f));
        } else {
            child->setLocalZOrder(0);
            if (title) title->setOpacity(static_cast<uint8_t>(std::max(g - 0.35f, 0.f) * 255.f));
        }
        if (g > 0.9f) {
            if (light) light->setVisible(unlocked);
            LineAnimation();
        } else {
            if (light) {
                light->setVisible(false);
                light->stopAllActions();
            }
            if (auto* lock = child->getChildByName<Widget*>("buyBtn")) lock->setTouchEnabled(false);
        }
        // From full size in the middle down to 0.9 at the edge.
        child->setScale(g * 0.1f + 0.9f);
        if (engine::Node* cover = child->getChildByName("backCover")) {
            // For an unlocked curScene the dark cover clears towards the middle: g below 0.34
            // leaves it opaque, 0.665 about half and 1 clear. For a locked one it stays opaque, or
            // at 128 close to the middle.
            const float c = g < 0.34f ? 0.f : (g - 0.33f) * 10.f / 6.7f;
            uint8_t opacity = unlocked ? static_cast<uint8_t>(255.f * (1.f - std::min(c, 1.f))) : 255;
            if (g > 0.9f && !unlocked) opacity = 128;
            cover->setOpacity(opacity);
        }
    }
}

// Acts on the cover of the current card alone: true makes it opaque, false clear. The next
// updateSkillItem works the opacity out again.
void MapLayer::setBgVisible(bool shown) {
    if (!m_levelNode) return;
    if (engine::Node* card = m_levelNode->getChildByTag(m_currentIndex))
        if (engine::Node* cover = card->getChildByName("backCover")) cover->setOpacity(shown ? 255 : 0);
}
