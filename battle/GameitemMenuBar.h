#pragma once
// A horizontal bar of item slots for the battle screen: a stretchable background with at least three square
// slot buttons (up to seven through addItemSlot); a tap reports the slot's name ("item_<n>") to the delegate.
// No screen of the game creates one. Main thread only.
#include <string>

#include "engine/Layer.h"
#include "engine/Vector.h"

namespace engine::ui {
class Button;
class ImageView;
} // namespace engine::ui

class GameitemMenuBarDelegate {
public:
    virtual ~GameitemMenuBarDelegate() = default;
    virtual void itemSlotClicked(std::string name) = 0;
};

class GameitemMenuBar : public engine::Layer {
public:
    static constexpr float kSlotWidth = 172.f;
    static constexpr int kMinSlots = 3;
    static constexpr int kMaxSlots = 7;

    static GameitemMenuBar* create(int count);
    ~GameitemMenuBar() override;
    using engine::Layer::init;
    bool init(int count);
    void loadItemSlot(int index);
    void addItemSlot();
    engine::ui::Button* getSlotItem(int index) const;
    void itemClicked(engine::Ref* sender);
    int getSlotCount() const { return static_cast<int>(m_slots.size()); }

    virtual GameitemMenuBarDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(GameitemMenuBarDelegate* delegate) { m_delegate = delegate; }

private:
    GameitemMenuBarDelegate* m_delegate = nullptr; // not owned
    engine::ui::ImageView* m_background = nullptr; // child
    engine::Vector<engine::ui::Button*> m_slots;   // retained
};
