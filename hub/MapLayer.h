#pragma once
// The tower map: the scrolling picture behind the hub with one card per battle mode (scenes 0, 5, 10, 15,
// 20). The card nearest the centre grows, brightens and becomes the current one, and the hub's background
// follows it. A first tap on a card centres and selects it; a second tap on the selected, unlocked card goes
// into battle: straight in while the profile owns fewer than two books and fragments (the very first time
// through the first-launch page), otherwise through the pre-battle selection.
//
// The map is built once per hub, so locks and progress are read once per hub. Sources: MapLayer.cpp (cards,
// taps, scrolling), MapLayerAnimations.cpp (sun rays, bottom sweep, the card's running light, the
// first-launch page, the lock animation). Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class ScrollView;
class Widget;
} // namespace ui
} // namespace engine

class MapLayer : public engine::Layer {
public:
    static constexpr int kCardCount = 5;
    static constexpr int kSceneStep = 5;
    // Cards sit 736 apart in the scroll view's inner container, the first at x 1104 (the view's centre).
    static constexpr float kCardSpacing = 736.f;
    static constexpr float kCentreX = 1104.f;
    static constexpr float kCardY = 335.f;
    static constexpr float kDesignWidth = 2208.f;
    static constexpr float kDesignHeight = 1242.f;
    static constexpr const char* kLayoutFile = "MainScrollScene.csb";
    static constexpr const char* kFirstLaunchFile = "firstLaunch.csb";
    static constexpr const char* kFirstLaunchKey = "_FirstLaunch_";

    static MapLayer* create();
    // The pictures a new map is built with: its layout's and the cards'.
    static std::vector<std::string> pictureNames();
    ~MapLayer() override;
    bool init() override;

    virtual engine::ui::ScrollView* getlevelNode() const { return m_levelNode; }
    virtual void setlevelNode(engine::ui::ScrollView* view) { m_levelNode = view; }
    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    engine::ui::Widget* getFirstCard() const { return m_firstCard; }
    int getCurrentIndex() const { return m_currentIndex; }
    int getSelectedIndex() const { return m_selectedIndex; }
    int getBackgroundIndex() const { return m_backgroundIndex; }

    // The centred card's dark cover: 255 while a hub pop-up is open, 0 otherwise.
    void setBgVisible(bool shown);
    // The click of every card.
    void itemClickSkill(engine::Ref* sender);
    // The current card becomes the current scene; the hub's background follows it.
    void skillDidSelected(bool scroll);
    // Restyles every card for the present scroll offset.
    void updateSkillItem();
    void loadLevels();
    // The unlock tour of a newly opened scene, and the map's starting offset.
    void scrollTo(engine::ui::ScrollView* scrollView);

    // ---- Animations (MapLayerAnimations.cpp)
    void sunlightAnimation(float unused);
    void bottomLightAnmi();
    // The running light around the current card, started once per card.
    void LineAnimation();
    // The one-page introduction before the very first battle; its start button enters the battle.
    void firstLaunch();
    // The lock opening on a card's button (nothing calls it).
    void lockAnimation(engine::ui::Button* button);

private:
    void buildCard(engine::ui::Widget* card, int index);
    bool isCurrentSceneUnlocked() const;

    engine::Node* m_rootNode = nullptr;
    engine::ui::ScrollView* m_levelNode = nullptr;
    engine::ui::Widget* m_firstCard = nullptr;
    int m_currentIndex = 0;
    int m_selectedIndex = 0;
    int m_backgroundIndex = 0;
    std::array<bool, 4> m_tourPending{};
    std::array<bool, kCardCount> m_lineStarted{};
};
