#pragma once
// The player screen, a hub pop-up: the fighter's maximum stamina at the player's level, experience and
// maximum HP, a portrait in the current skin, and the grid of the eleven skins (owned ones in colour and
// choosable, the others grey). Choosing a skin writes its id into the profile's skin record (saved with the
// profile's next save). The screen also holds a friend tab that nothing shows: its set-up works on RootNode,
// which the game never sets.
//
// Sources: PersonalLayer.cpp (figures, portrait, skins), PersonalLayerFriends.cpp (the friend tab). Main
// thread only.
#include <string>

#include "core/BasicLayer.h"

namespace engine {
class Sprite;
namespace ui {
class ImageView;
class ScrollView;
class TextBMFont;
} // namespace ui
} // namespace engine

class PersonalLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/challenge/personalLayer.csb";
    static constexpr const char* kFriendFile = "res/clickPage/challenge/firendLayer.csb";
    static constexpr int kSkins = 11;
    static constexpr int kColumns = 6;
    static constexpr float kCellWidth = 260.f;
    static constexpr int kChooseSound = 8;

    static PersonalLayer* create();
    ~PersonalLayer() override;
    bool init() override;

    void loadPerson();
    void loadViewModel();
    void selectSkin(engine::Ref* cell);
    // The title of skin number n (1..11), untranslated.
    static const char* skinTitle(int n);

    // ---- The friend tab (PersonalLayerFriends.cpp)
    void loadUI();
    void selectFirend();
    void loadFirendLayer();
    void selectLayer(engine::Ref* tab);
    void selectPc() {}
    void selectRing() {}

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::Node* getPersonNode() const { return m_personNode; }
    virtual void setPersonNode(engine::Node* node) { m_personNode = node; }
    virtual engine::ui::ScrollView* getRootScroll() const { return m_rootScroll; }
    virtual void setRootScroll(engine::ui::ScrollView* view) { m_rootScroll = view; }
    virtual engine::Node* getFirendNode() const { return m_firendNode; }
    virtual void setFirendNode(engine::Node* node) { m_firendNode = node; }
    virtual engine::Node* getPcNode() const { return m_pcNode; }
    virtual void setPcNode(engine::Node* node) { m_pcNode = node; }
    virtual engine::Node* getRingNode() const { return m_ringNode; }
    virtual void setRingNode(engine::Node* node) { m_ringNode = node; }

    engine::Sprite* getPortrait() const { return m_portrait; }
    engine::Node* getSelectMarker() const { return m_selectMarker; }
    int getSelectedSkin() const { return m_selectedSkin; }
    engine::ui::TextBMFont* getCountLabel(int i) const {
        return i >= 0 && i < 4 ? m_countLabels[i] : nullptr;
    }

private:
    void wireCloseButton(engine::ui::Widget* button);
    void closeFriendTab(engine::Ref* sender);

    engine::Node* m_rootNode = nullptr;
    engine::Node* m_personNode = nullptr;
    engine::ui::ScrollView* m_rootScroll = nullptr;
    engine::Node* m_firendNode = nullptr;
    engine::Node* m_pcNode = nullptr;
    engine::Node* m_ringNode = nullptr;
    engine::ui::TextBMFont* m_countLabels[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Sprite* m_portrait = nullptr;
    engine::Node* m_selectMarker = nullptr;
    int m_selectedSkin = -1;
};
