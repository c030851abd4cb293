#pragma once
// The first scene: the whole start-up loading spread over 250 frames, one bounded step per frame, under a
// progress bar; then the start button, which uploads the player's PvP description, starts the game clock,
// marks the data as ready and cross-fades into the hub scene prepared meanwhile.
#include <string>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace Json {
class Value;
}

namespace engine {
class Scene;
namespace ui {
class Button;
class LoadingBar;
class TextBMFont;
} // namespace ui
} // namespace engine

class LoadingScene : public engine::Layer {
public:
    static constexpr int kLoadingFrames = 250;
    static constexpr const char* kLayoutFile = "LoadingScene/Scene.csb";
    static constexpr float kLayoutDesignHeight = 1242.f;
    static constexpr float kStartTouchInterval = 1.2f;
    static constexpr float kCrossFadeSeconds = 0.35f;
    static constexpr int kStartTitleSize = 60;

    // A scene holding a set-up boot layer (auto-released).
    static engine::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;

    // The hub scene prepared at frame 242 (retained while held).
    virtual engine::Scene* getMainscene() const { return m_mainScene; }
    virtual void setMainscene(engine::Scene* scene);

    // The start button: upload, clock, data ready, cross-fade into the hub.
    void startGame(engine::Ref* sender);
    // Into the hub without the upload and the clock reset.
    void enterGame();

    // The account server's replies lead here; the account server is not served on this platform, so they
    // never come.
    void registerAction();
    void loginAction();
    void updateAction();

    // The per-frame loading step.
    void update(float dt) override;

    int getStepCounter() const { return m_step; }
    engine::ui::Button* getStartButton() const { return m_startBtn; }

private:
    void setUpLayout(engine::Node* root, float designHeight);
    void runLoadingStep(int n);
    void showStartButton();
    void goToHub();
    // Whether an account reply parses as an object whose "code" is above 0 (then *reply holds it).
    static bool acceptAccountReply(const std::string& text, Json::Value* reply);
    void onRegisterReply(const std::string& text);
    void onLoginReply(const std::string& text);
    void onSynchroniseReply(const std::string& text);

    engine::RefPtr<engine::Scene> m_mainScene;
    engine::ui::Button* m_startBtn = nullptr;
    engine::Node* m_loadingBg = nullptr;
    engine::Node* m_loadingBarBg = nullptr;
    engine::ui::LoadingBar* m_loadingBar = nullptr;
    engine::ui::TextBMFont* m_progressLab = nullptr;
    int m_step = 0;
};
