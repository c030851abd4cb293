#pragma once
// The settings screen, a hub pop-up: the music and sound switches, the props page, the language flag and
// its picker, the contact entry, the introduction pages and the restart dialog (both placed on the hub
// layer), and the two account-binding buttons.
//
// The dialogs on the hub and the binding replies may outlive the screen that opened them: they reach it
// through weak references, so that a dialog of a closed screen still closes itself and a reply for a closed
// screen changes no button.
//
// Sources: SettingLayer.cpp (screen, switches, props, language), SettingLayerDialogs.cpp (introduction and
// restart), SettingLayerBinding.cpp (account binding). Main thread only.
#include <string>

#include "core/BasicLayer.h"
#include "engine/WeakRef.h"

namespace engine::ui {
class Button;
class ImageView;
} // namespace engine::ui

class SettingLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/setting/Layer.csb";
    static constexpr const char* kPropsFile = "res/clickPage/setting/propsLayer.csb";
    static constexpr const char* kLanguageFile = "res/clickPage/setting/language.csb";
    static constexpr const char* kIntroduceFile = "res/clickPage/setting/introduce.csb";
    static constexpr const char* kRestartFile = "res/clickPage/setting/restart.csb";
    static constexpr int kDialogZ = 251;
    static constexpr int kFlags = 10;
    static constexpr int kIntroducePages = 5;
    static constexpr float kStripStep = 1566.f;

    // True from a screen's construction to its destruction: binding replies act only then.
    static bool canCBK;
    // The flag the screen shows (0..9) and whether the device language chose it yet, for the process.
    static int sLanguageType;
    static bool sLanguageChecked;

    static SettingLayer* create();
    SettingLayer();
    ~SettingLayer() override;
    bool init() override;

    void loadUI();
    void musicBtn(engine::Ref* sender);
    void soundBtn(engine::Ref* sender);
    void propsBtn(engine::Ref* sender);
    void loadPropsView();
    void closePropsView(engine::Ref* sender);
    void languageFlag();
    void languageFlag1();
    void langBtn(engine::Ref* sender, int type);
    void loadLanguageView(int type);
    void changeLanguage(engine::Ref* sender, int type);
    void labelClick(engine::Ref* sender);

    // The flag index a device language chooses, -1 for a language that chooses none.
    static int flagForLanguage(const std::string& code);
    static std::string flagImage(int index);
    static const char* flagWord(int index);

    // ---- Introduction and restart (SettingLayerDialogs.cpp)
    void openIntroduce();
    void loadIntroduce();
    void introduceBtn(engine::Ref* sender);
    void openRestart();
    void loadRestart();
    static void restartBtn(engine::Ref* sender);

    // ---- Account binding (SettingLayerBinding.cpp)
    void bindWechat(engine::ui::Button* button);
    void bindFacebook(engine::ui::Button* button);
    void reloadMainScene();
    // A bind reply for the button that asked (null when its screen is gone): the alert, the bound flag and
    // picture, or the server's profile in place of the save and a new hub.
    static void bindReply(engine::WeakRef<engine::ui::Button> button, bool wechat, const std::string& reply);

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::Node* getPropsNode() const { return m_propsNode; }
    virtual void setPropsNode(engine::Node* node) { m_propsNode = node; }
    virtual engine::Node* getLanguageNode() const { return m_languageNode.get(); }
    virtual void setLanguageNode(engine::Node* node) { m_languageNode = node; }
    virtual engine::Node* getRestartNode() const { return m_restartNode.get(); }
    virtual void setRestartNode(engine::Node* node) { m_restartNode = node; }
    virtual engine::Node* getIntroduceNode() const { return m_introduceNode.get(); }
    virtual void setIntroduceNode(engine::Node* node) { m_introduceNode = node; }
    int getPageCounter() const { return m_pageCounter; }
    engine::ui::ImageView* getFlagImage() const { return m_flagImage; }

private:
    void switchButton(engine::Ref* sender, bool music);
    void close(engine::Ref* sender);
    void setUpBinding(engine::ui::Button* button, bool wechat);
    void login(engine::ui::Button* button, bool wechat);
    // The loaded dialog centred and scaled on the hub layer, or null.
    static engine::Node* placeDialog(const char* file);
    void closeIntroduce();

    engine::Node* m_rootNode = nullptr;
    engine::Node* m_propsNode = nullptr;
    // The picker and the dialogs live on other parents and may go without the screen knowing.
    engine::WeakRef<engine::Node> m_languageNode;
    engine::WeakRef<engine::Node> m_restartNode;
    engine::WeakRef<engine::Node> m_introduceNode;
    int m_pageCounter = 0;
    bool m_ready = false;
    engine::ui::ImageView* m_flagImage = nullptr;
};
