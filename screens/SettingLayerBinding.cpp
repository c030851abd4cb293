// The settings screen's account-binding buttons: a bound account's button shows the profile picture the
// lookup gives; an unbound one logs in and asks the account server to bind. The server's reply marks the
// profile bound (code 11) or becomes the save document as a whole and the hub is built anew (another code
// of 1 or more). On this platform the facades never call back; bindReply is the reply step on its own.
#include <json/value.h>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/Server.h"
#include "core/Share.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/ui/Button.h"
#include "hub/MainScene.h"
#include "jsontext/JsonText.h"
#include "records/PlayerInfo.h"
#include "screens/SettingLayer.h"

namespace {

constexpr int kBoundCode = 11;
constexpr float kCrossFadeSeconds = 0.35f;

// The profile picture's handler: the second text is a local image path for the button, while it exists.
std::function<void(std::string, std::string)> showPicture(engine::WeakRef<engine::ui::Button> button) {
    return [button](std::string, std::string path) {
        if (engine::ui::Button* b = button.get()) b->loadTextureNormal(path);
    };
}

void askPicture(engine::WeakRef<engine::ui::Button> button, bool wechat) {
    if (wechat)
        GM::Share::getProfileWechat(showPicture(button));
    else
        GM::Share::getProfileFacebook(showPicture(button));
}

void replaceWithNewHub() {
    if (engine::Scene* hub = MainScene::createScene())
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kCrossFadeSeconds, hub));
}

} // namespace

void SettingLayer::setUpBinding(engine::ui::Button* button, bool wechat) {
    PlayerInfo* p = GM::profile();
    if (!button || !p) return;
    if (wechat ? p->getBindWechat() : p->getBindFacebook()) {
        askPicture(button, wechat);
        return;
    }
    button->addClickEventListener([this, button, wechat](engine::Ref*) { login(button, wechat); });
}

void SettingLayer::bindWechat(engine::ui::Button* button) {
    login(button, true);
}

void SettingLayer::bindFacebook(engine::ui::Button* button) {
    login(button, false);
}

void SettingLayer::login(engine::ui::Button* button, bool wechat) {
    engine::WeakRef<engine::ui::Button> held(button);
    auto onReply = [held, wechat](std::string reply) { bindReply(held, wechat, reply); };
    if (wechat)
        GM::Share::loginWechat([onReply] { GM::Server::bindWechat(onReply); });
    else
        GM::Share::loginFacebook([onReply] { GM::Server::bindFacebook(onReply); });
}

void SettingLayer::bindReply(engine::WeakRef<engine::ui::Button> button, bool wechat,
                             const std::string& reply) {
    if (!canCBK) return;
    Json::Value doc;
    const bool parsed = !reply.empty() && jsontext::parse(reply, doc);
    // Only an object carries a code; anything else is a failed reply.
    const bool object = parsed && doc.isObject();
    const int value = object && doc["code"].isInt() ? doc["code"].asInt() : 0;
    if (value < 1) {
        GM::Platform::showAssertAlert("", GM::Local::localString("网络错误"));
        return;
    }
    PlayerInfo* p = GM::profile();
    if (!p) return;
    if (value == kBoundCode) {
        askPicture(button, wechat);
        if (wechat)
            p->setBindWechat(true);
        else
            p->setBindFacebook(true);
        p->saveJsonData();
        return;
    }
    // The server's copy of the profile, as it came, becomes the save.
    GM::GameManager::sharedManager()->saveJsonDataToFile(PlayerInfo::kSaveFileName, doc);
    p->loadPlayerCustomJsonData();
    if (wechat)
        p->setBindWechat(true);
    else
        p->setBindFacebook(true);
    replaceWithNewHub();
}

void SettingLayer::reloadMainScene() {
    replaceWithNewHub();
}
