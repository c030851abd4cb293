// The player screen's friend tab: three tab texts, a panel of four bars that rise one after another while
// their counters count up, and four name buttons. Nothing in the game shows it: it works on RootNode, which
// only a caller of loadUI would set.
#include <string>
#include <vector>

#include "core/BasicLayer.h"
#include "core/Local.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/PopupChrome.h"
#include "screens/PersonalLayer.h"

using engine::ui::Widget;

namespace {

// A counter makes `steps` increments spread over `seconds`, so `steps` is also the number it ends
// on.
struct Bar {
    const char* image;
    const char* counter;
    int steps;
    float seconds;
    float rises[3]; // each rise takes 0.2 s, with 0.2 s between rises; 0 ends the list
};
// Each count is timed to end with its bar's last rise: three rises and two pauses of 0.2 s make
// the 1 s of Image_4, two rises and one pause the 0.6 s of Image_3. Image_1 has no rise and only
// counts. Changing a rise list means changing `seconds` with it.
constexpr Bar kBars[] = {
    {"Image_1", "txt_1", 21, 0.2f, {0.f, 0.f, 0.f}},
    {"Image_2", "txt_2", 34, 0.2f, {67.f, 0.f, 0.f}},
    {"Image_3", "txt_3", 54, 0.6f, {61.f, 63.f, 0.f}},
    {"Image_4", "txt_4", 68, 1.f, {67.f, 63.f, 66.f}},
};
struct Marker {
    const char* name;
    float delay;
};
// The delays are the moments at which the first, second and third rises end: 0.2, 0.6 and 1 s.
constexpr Marker kMarkers[] = {{"lou2_2", 0.2f}, {"lou3_2", 0.2f}, {"lou4_2", 0.2f},
                               {"lou3_3", 0.6f}, {"lou4_3", 0.6f}, {"lou4_4", 1.f}};
constexpr float kMoveSeconds = 0.2f;

// One step of a counter: its text read as a whole number, shown plus one.
void stepCounter(engine::ui::TextBMFont* counter) {
    // Reading stops at the first character that is not a digit, so "12" becomes "13" and an empty
    // text becomes "1".
    const std::string& text = counter->getString();
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    counter->setString(std::to_string(value + 1));
}

} // namespace

void PersonalLayer::closeFriendTab(engine::Ref* sender) {
    PopupChrome::close(this, m_rootNode, sender, false);
}

// Needs the root node set beforehand; without one it does nothing.
void PersonalLayer::loadUI() {
    if (!m_rootNode) return;
    for (engine::Node* child : m_rootNode->getChildren()) {
        const std::string& name = child->getName();
        if (PopupChrome::nameHas(name, "btn")) {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (!button) continue;
            button->setTitleFontName(GM::Local::gameFont());
            PopupChrome::pressOnTouch(button, false);
            if (name == "btn_close" || name == "btn_layer")
                button->addClickEventListener([this](engine::Ref* sender) { closeFriendTab(sender); });
        } else if (PopupChrome::nameHas(name, "txt")) {
            auto* text = dynamic_cast<engine::ui::Text*>(child);
            if (!text) continue;
            PopupChrome::pressOnTouch(text, false);
            text->setFontName(GM::Local::gameFont());
            text->setString(text->getString());
            if (name == "txt_f") {
                text->addClickEventListener([](engine::Ref*) {});
            } else if (name == "txt_firend" || name == "txt_pc" || name == "txt_ring") {
                text->setTouchEnabled(true);
                text->addClickEventListener([this](engine::Ref* sender) { selectLayer(sender); });
            }
        }
    }
    // Called after the loop because it adds a child to the root node, which would change the list
    // being walked.
    selectFirend();
}

void PersonalLayer::selectFirend() {
    // With the panel already up this returns, so selecting the tab again does not restart the
    // bars.
    if (m_firendNode || !m_rootNode) return;
    engine::Node* panel = engine::CSLoader::createNode(kFriendFile);
    // m_firendNode is still null here, so a failed load is tried again the next time the tab is
    // selected.
    if (!panel) return;
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = m_rootNode->getContentSize();
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_rootNode->addChild(panel);
    m_firendNode = panel;
    loadFirendLayer();
}

void PersonalLayer::loadFirendLayer() {
    engine::Node* model = m_firendNode ? m_firendNode->getChildByName("model") : nullptr;
    if (!model) return;
    // The bar's index is also its slot in m_countLabels, so kBars and that array must keep the
    // same length of four.
    for (int b = 0; b < 4; ++b) {
        const Bar& bar = kBars[b];
        engine::Node* image = model->getChildByName(bar.image);
        // Cleared before the image is looked up, so a missing bar leaves null and not a label from
        // an earlier panel.
        m_countLabels[b] = nullptr;
        if (!image) continue;
        std::vector<engine::FiniteTimeAction*> moves;
        for (float rise : bar.rises) {
            if (rise <= 0.f) break;
            // A pause goes between rises only, not before the first. Image_4 climbs 67, waits,
            // climbs 63, waits and climbs 66, 196 in all.
            if (!moves.empty()) moves.push_back(engine::DelayTime::create(kMoveSeconds));
            moves.push_back(engine::MoveBy::create(kMoveSeconds, engine::Vec2(0.f, rise)));
        }
        // Image_1 produces an empty list, and no sequence is built from that.
        if (!moves.empty()) image->runAction(engine::Sequence::create(moves));
        auto* counter = image->getChildByName<engine::ui::TextBMFont*>(bar.counter);
        m_countLabels[b] = counter;
        if (!counter) continue;
        // Counting has to start from "0", since each step adds one to the text as shown.
        counter->setString("0");
        counter->stopAllActions();
        // 68 steps in 1 s wait about 0.015 s each, and 21 steps in 0.2 s about 0.0095 s.
        const float wait = bar.seconds / static_cast<float>(bar.steps);
        std::vector<engine::FiniteTimeAction*> steps;
        steps.reserve(static_cast<std::size_t>(bar.steps) * 2);
        for (int s = 0; s < bar.steps; ++s) {
            steps.push_back(engine::DelayTime::create(wait));
            // The bare pointer holds because the action runs on the counter itself and so ends
            // with it.
            steps.push_back(engine::CallFunc::create([counter] { stepCounter(counter); }));
        }
        counter->runAction(engine::Sequence::create(steps));
    }
    for (const Marker& m : kMarkers) {
        engine::Node* marker = model->getChildByName(m.name);
        if (!marker) continue;
        // Invisible through the delay; the fade then takes 0.1 s, so a marker delayed by 0.6 s is
        // fully shown at 0.7 s.
        marker->setOpacity(0);
        marker->runAction(
            engine::Sequence::create(engine::DelayTime::create(m.delay), engine::FadeIn::create(0.1f)));
    }
    for (int i = 1; i <= 4; ++i) {
        auto* button = model->getChildByName<engine::ui::Button*>("btn_name" + std::to_string(i));
        if (!button) continue;
        PopupChrome::pressOnTouch(button, false);
        if (auto* text = button->getChildByName<engine::ui::Text*>("txt_name"))
            text->setFontName(GM::Local::gameFont());
    }
}

void PersonalLayer::selectLayer(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (!tab || !m_rootNode) return;
    // Only the x follows the selected tab; the height is fixed at 570.
    if (engine::Node* heng = m_rootNode->getChildByName("heng"))
        heng->setPosition(tab->getPositionX(), 570.f);
    // All three texts are coloured on each call, which turns the previously selected one black
    // again without remembering which it was.
    for (const char* name : {"txt_firend", "txt_pc", "txt_ring"}) {
        if (auto* text = m_rootNode->getChildByName<engine::ui::Text*>(name))
            text->setTextColor(text == tab ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(0, 0, 0, 255));
    }
    const std::string& name = tab->getName();
    if (name == "txt_firend") {
        // Builds the panel anew if another tab had removed it, so the bars then rise from the
        // start.
        selectFirend();
    } else if ((name == "txt_pc" || name == "txt_ring") && m_firendNode) {
        m_firendNode->removeFromParentAndCleanup(true);
        // Null is what lets selectFirend load the panel again.
        m_firendNode = nullptr;
        // The labels were inside the removed panel, so getCountLabel must not hand them out any
        // more.
        for (auto*& label : m_countLabels)
            label = nullptr;
    }
}
