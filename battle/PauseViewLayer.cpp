/*
 * Builds the pause menu, passes the chosen word to the handler and flips the two audio switches.
 * initCSB stores the root, has loadUI wire the widgets and only then sets m_ready. Until that flag
 * is set, musicBtn and soundBtn merely draw the stored setting; afterwards each call toggles it.
 * Leaving a PvP fight through Exit also costs gold and is reported as a loss, after the handler
 * has run.
 */
#include "battle/PauseViewLayer.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {

constexpr float kRootFade = 0.3f;
// The buttons wait 0.5 seconds and then fade for 0.5, so they are fully visible after one second,
// well after the root's own 0.3.
constexpr float kButtonDelay = 0.5f;
constexpr float kButtonFade = 0.5f;
constexpr int kPvpExitCost = 1000;
// Volume used when music is switched back on from this view.
constexpr float kPausedMusicVolume = 0.1f;
constexpr const char* kMusicOn = "res/clickPage/setting/music.png";
constexpr const char* kMusicOff = "res/clickPage/setting/music_ed.png";
constexpr const char* kSoundOn = "res/clickPage/setting/sound.png";
constexpr const char* kSoundOff = "res/clickPage/setting/sound_ed.png";

bool nameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The opacity drops to zero at once; otherwise the node would show during the delay and then
// vanish as the fade starts.
void fadeInLater(engine::Node* node) {
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kButtonDelay),
                                             engine::FadeIn::create(kButtonFade)));
}

} // namespace

PauseViewLayer* PauseViewLayer::create() {
    PauseViewLayer* view = engine::createObject<PauseViewLayer>();
    if (view) view->initCSB();
    return view;
}

bool PauseViewLayer::initCSB() {
    setIgnoreAnchorPointForPosition(false);
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 204), size.width, size.height));
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    if (root) {
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->setIgnoreAnchorPointForPosition(false);
        root->setPosition(size.width * 0.5f, size.height * 0.5f);
        root->setOpacity(0);
        root->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
        addChild(root, 10);
        // Must be set before loadUI, which returns at once without a root.
        m_rootNode = root;
        loadUI();
        root->runAction(engine::FadeIn::create(kRootFade));
    }
    // The view is modal: a touch that none of its own buttons takes reaches nothing under it (the HUD's
    // and the skill buttons, the battle's handlers).
    auto* modal = engine::EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    modal->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(modal,
                                                                                                  this);
    // Set last: were it true during loadUI, the first drawing of each switch would flip the
    // player's stored setting.
    m_ready = true;
    return true;
}

void PauseViewLayer::loadUI() {
    if (!m_rootNode) return;
    if (engine::Node* layout = m_rootNode->getChildByName("layout")) {
        for (engine::Node* child : layout->getChildren()) {
            const std::string& name = child->getName();
            // Matches any name containing "btn", so "btn_1" to "btn_3" share one touch handler,
            // and ItemClick tells them apart by the full name.
            if (nameHas(name, "btn")) {
                auto* button = dynamic_cast<engine::ui::Widget*>(child);
                if (!button) continue;
                button->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                        ItemClick(sender, type);
                    });
                fadeInLater(button);
                if (auto* label = button->getChildByName<engine::ui::Text*>("label"))
                    label->setString(GM::Local::localString(label->getString()));
            } else if (name == "Title") {
                // The title is a picture, so it is swapped by language instead of being translated
                // as text.
                if (auto* lab = child->getChildByName<engine::Sprite*>("lab"))
                    lab->setTexture(GM::Local::isChineseVersion() ? "public/pause.png"
                                                                  : "public/pause-en.png");
            }
        }
    }
    // The same method serves as click listener and as first drawing: it is called once here, while
    // m_ready is still false, to show the stored state. A missing panel or button is skipped
    // without affecting the other switch.
    auto wireSwitch = [this](const char* backName, const char* buttonName,
                             void (PauseViewLayer::*show)(engine::Ref*)) {
        engine::Node* back = m_rootNode->getChildByName(backName);
        if (!back) return;
        if (auto* button = back->getChildByName<engine::ui::Button*>(buttonName)) {
            button->addClickEventListener([this, show](engine::Ref* sender) { (this->*show)(sender); });
            (this->*show)(button);
        }
        fadeInLater(back);
    };
    wireSwitch("mic_back", "btn_m", &PauseViewLayer::musicBtn);
    wireSwitch("s_back", "btn_s", &PauseViewLayer::soundBtn);
}

void PauseViewLayer::ItemClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    button->runAction(UIButtonAction::createBtnClick(1.f));
    // Only a release on the button makes a choice; the other touch events end here after the
    // animation.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    SoundManager::sharedManager()->play(0);
    // This reference points into the button, which the guard below helps keep alive, since the
    // name is read again after the handler.
    const std::string& name = button->getName();
    const char* word = name == "btn_1"   ? "Exit"
                       : name == "btn_2" ? "Restart"
                       : name == "btn_3" ? "Continue"
                                         : nullptr;
    if (!word) return;
    // The handler may take the view down (Continue, Restart): keep it for the rest of this call.
    engine::RefGuard keep(this);
    if (m_handler) {
        // A copy is called, so a handler that replaces or clears m_handler does not destroy the
        // function while it runs.
        Handler handler = m_handler;
        handler(word);
    }
    // From here on only Exit matters, and only in a PvP level: 1000 gold is charged and result 0
    // is sent with the opponent's uid, or with an empty one if the record has none.
    if (name != "btn_1") return;
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (!level || !level->isPkLevel) return;
    p->offlineLostGold(kPvpExitCost);
    const auto uid = level->pkRoleData.find("uid");
    NetWork::sharedInstance()->pkResult(p->getUUID(),
                                        uid == level->pkRoleData.end() ? std::string() : uid->second, 0,
                                        [](bool, Json::Value) {});
}

// The "close" child is the mark for off, so its visibility is the reverse of the setting. A null
// or non-button node is ignored.
void PauseViewLayer::showSwitch(engine::Node* node, bool on, const char* onImage, const char* offImage) {
    auto* button = dynamic_cast<engine::ui::Button*>(node);
    if (!button) return;
    button->loadTextureNormal(on ? onImage : offImage);
    if (engine::Node* cross = button->getChildByName("close")) cross->setVisible(!on);
}

// With music stored as on, the call from loadUI only draws the on picture; the first tap then
// makes it false, stores that, stops the music and draws the off picture.
void PauseViewLayer::musicBtn(engine::Ref* sender) {
    SoundManager* sound = SoundManager::sharedManager();
    bool on = sound->getBGMEnable();
    if (m_ready) {
        on = !on;
        sound->play(0);
        // Stored before playback starts, so playBGM runs with music already enabled.
        sound->setBGMEnable(on);
        if (on)
            sound->playBGM(kPausedMusicVolume);
        else
            sound->stopBGM();
    }
    showSwitch(dynamic_cast<engine::Node*>(sender), on, kMusicOn, kMusicOff);
}

void PauseViewLayer::soundBtn(engine::Ref* sender) {
    SoundManager* sound = SoundManager::sharedManager();
    bool on = sound->getEffectEnable();
    if (m_ready) {
        on = !on;
        // The click is requested under the old setting, before the new one is stored.
        sound->play(0);
        sound->setEffectEnable(on);
    }
    showSwitch(dynamic_cast<engine::Node*>(sender), on, kSoundOn, kSoundOff);
}
