/*
 * Spreads the start-up work over frames and then opens the hub. init() loads the layout,
 * setUpLayout() picks its controls out by name, and update() counts m_step up by one a frame and
 * gives the number to runLoadingStep(), where ranges of frames decide what is loaded. The order
 * matters: the tables come before the profile, the profile before its books and steps, and the hub
 * scene after them. When the count is full the start button replaces the bar, and a click leads
 * through startGame() to goToHub(). Accepted account replies reach the same goToHub() through
 * enterGame().
 */
#include "app/LoadingScene.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>

#include <json/json.h>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/Server.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "jsontext/JsonText.h"
#include "records/PlayerInfo.h"

namespace {

// The frames of each loading stage.
constexpr int kLastConfigFrame = 19; // 1..19: configuration documents by type number 0..18
// The skill table (type 6, frame 7) is the longest of them: its entries are read a slice of its text a frame
// from there on (about 0.2 ms of work each), the rest at the last configuration frame at the latest.
constexpr int kSkillTableFrame = 7;
constexpr std::size_t kSkillTableSlice = 16 * 1024;
constexpr int kProfileFrame = 20;       // the profile, the game record, the skill-book list
constexpr int kLastBookFrame = 199;     // 21..199: one skill-book entry each
constexpr int kFirstProfileStep = 200;  // 200..220: the profile's numbered steps 0..20
constexpr int kLastProfileStep = 220;   //
constexpr int kLastSkeletonFrame = 240; // 221..240: one book's skeleton cache each (index 1..20)
constexpr int kHubFrame = 242;
constexpr int kTextureFrame = 244; // 244..249: the theme's floor pictures, two a frame (each a large PNG)
constexpr std::size_t kTexturesPerFrame = 2;
// The pictures of the hub and of the theme are decoded on worker threads from the first frames on, the hub's
// first: the frames that build the hub and cache the theme take them ready (or wait for them) instead of
// spending a hundred milliseconds decoding.
constexpr int kHubPicturesFrame = 1;
constexpr int kThemePicturesFrame = 2;

// The first theme's floor textures, in the order they are cached.
constexpr const char* kThemeTextures[] = {
    "warehouse/b_0.png",   "warehouse/b_1.png",   "warehouse/m_0.png",   "warehouse/m_1.png",
    "warehouse/t_0.png",   "warehouse/t_1.png",   "warehouse/b_0_s.png", "warehouse/b_1_s.png",
    "warehouse/m_0_s.png", "warehouse/m_1_s.png", "warehouse/t_0_s.png", "warehouse/t_1_s.png",
};

constexpr const char* kLogoChinese = "public/logo.png";
constexpr const char* kLogoEnglish = "public/logo-en.png";
constexpr float kLogoHeightShare = 0.62f;
// A login reply at least this much newer (or older) than the save decides which side wins.
constexpr int64_t kSyncMarginSeconds = 21;

// Rounds to whole percent. With 250 frames each one is worth 0.4, so the text changes every second
// or third frame: frame 1 gives "0%", frame 2 (0.8) gives "1%".
std::string percentText(float percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%s", percent, "%");
    return text;
}

} // namespace

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() {
    return engine::createObject<LoadingScene>();
}

LoadingScene::~LoadingScene() = default;

void LoadingScene::setMainscene(engine::Scene* scene) {
    m_mainScene = scene;
}

bool LoadingScene::init() {
    if (!engine::Layer::init()) return false;
    const float designHeight = GM::Platform::getDeviceHeight();
    if (engine::Node* root = engine::CSLoader::createNode(kLayoutFile)) {
        // The anchor has to count for the position: with the bottom centre pinned to the bottom
        // middle of the layer, the scaling below grows the layout upwards and evenly to both
        // sides.
        root->setIgnoreAnchorPointForPosition(false);
        root->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        root->setPosition(getContentSize().width / 2, 0.f);
        addChild(root);
        // Taller screens enlarge the whole layout; shorter ones leave it at 1 and shrink just the
        // logo in setUpLayout(). For a design height of 1490.4 the scale is 1490.4 / 1242 = 1.2.
        root->setScale(std::max(1.f, designHeight / kLayoutDesignHeight));
        setUpLayout(root, designHeight);
    }
    scheduleUpdate();
    return true;
}

// Only direct children of the root are looked at. A control that is absent or of another type
// leaves its field null, which is why the later code tests these pointers before use.
void LoadingScene::setUpLayout(engine::Node* root, float designHeight) {
    const float ratio = designHeight / kLayoutDesignHeight;
    const bool chinese = GM::Local::isChineseVersion();
    for (engine::Node* child : root->getChildren()) {
        const std::string& name = child->getName();
        if (name == "logo") {
            auto* logo = dynamic_cast<engine::Sprite*>(child);
            if (!logo) continue;
            logo->setTexture(chinese ? kLogoChinese : kLogoEnglish);
            if (ratio < 1.f) logo->setScale(ratio);
            // The position is in layout units, before the root's scale. At height 1490.4 it is
            // 0.62 * 1242 = 770.04, which the root's 1.2 turns into 924.05, or 62% of the screen;
            // at 993.6 the root stays at 1 and 0.62 * 993.6 = 616.03 is already final.
            logo->setPositionY(kLogoHeightShare * std::min(designHeight, kLayoutDesignHeight));
        } else if (name == "desTxt") {
            auto* notice = dynamic_cast<engine::ui::Text*>(child);
            if (!notice) continue;
            if (chinese)
                notice->setString(GM::Local::localString("warningTxt"));
            else
                notice->setVisible(false);
        } else if (name == "startBtn") {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (!button) continue;
            button->setTouchIntervalEnabled(true);
            button->setTouchInterval(kStartTouchInterval);
            button->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
                static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.0f));
                SoundManager::sharedManager()->play(0);
            });
            button->setContentSize(button->getNormalTextureSize());
            button->addClickEventListener([this](engine::Ref* sender) { startGame(sender); });
            button->setVisible(false);
            button->setTitleText(GM::Local::localString("开始游戏"));
            button->setTitleFontName(GM::Local::gameFont());
            button->setTitleFontSize(kStartTitleSize);
            button->setTitleColor(engine::Color3B(255, 255, 255));
            m_startBtn = button;
        } else if (name == "loadingbg") {
            m_loadingBg = child;
        } else if (name == "loadingbarbg") {
            m_loadingBarBg = child;
        } else if (name == "loadingbar") {
            auto* bar = dynamic_cast<engine::ui::LoadingBar*>(child);
            if (!bar) continue;
            bar->setPercent(0.f);
            m_loadingBar = bar;
        } else if (name == "progressLab") {
            auto* label = dynamic_cast<engine::ui::TextBMFont*>(child);
            if (!label) continue;
            label->setString("0%");
            m_progressLab = label;
        }
    }
}

// Runs one step a frame with n from 1 to 250; the call after the 250th swaps the bar for the
// button, so the full bar gets a frame of its own. At n = 125 the bar stands at 125 * 100 / 250 =
// 50.
void LoadingScene::update(float) {
    if (m_step >= kLoadingFrames) {
        showStartButton();
        return;
    }
    const int n = ++m_step;
    const auto percent = static_cast<float>(n * 100.0 / kLoadingFrames);
    if (m_loadingBar) m_loadingBar->setPercent(percent);
    if (m_progressLab) m_progressLab->setString(percentText(percent));
    runLoadingStep(n);
}

// The two prefetches stand outside the chain and run in addition to the configuration step of the
// same frame. Frames 241 and 243 match no branch and do no work.
void LoadingScene::runLoadingStep(int n) {
    if (n == kHubPicturesFrame) MainScene::prefetchPictures();
    if (n == kThemePicturesFrame)
        for (const char* name : kThemeTextures)
            engine::TextureCache::getInstance()->prefetchImage(name);
    GM::GameManager* man = GM::GameManager::sharedManager();
    // Read before frame 20 creates the profile, so that branch asks the manager again instead of
    // using this pointer.
    PlayerInfo* profile = man->getPlayerInfo();
    if (n <= kLastConfigFrame) {
        if (n == kSkillTableFrame)
            man->beginSkillTableLoad();
        else
            man->loadConstData(n - 1);
        // Frames 7 to 18 read one slice each, 12 * 16384 = 196608 at most, and frame 19 passes 0
        // to take whatever is left. From frame 8 on this comes on top of that frame's own
        // document.
        if (n >= kSkillTableFrame) man->stepSkillTableLoad(n == kLastConfigFrame ? 0 : kSkillTableSlice);
    } else if (n == kProfileFrame) {
        man->initPlayerInfo(nullptr);
        man->loadGameRecord();
        if (PlayerInfo* created = man->getPlayerInfo()) created->initSkillBookConstData();
    } else if (n <= kLastBookFrame) {
        // This takes the raw frame number, 21 to 199, while the two branches below count from
        // their own start: frame 205 is profile step 5 and frame 221 is skeleton index 1.
        if (profile) profile->loadSkillBookConstDataStep(n);
    } else if (n >= kFirstProfileStep && n <= kLastProfileStep) {
        if (profile) profile->loadJsonDatasStep(n - kFirstProfileStep);
    } else if (n > kLastProfileStep && n <= kLastSkeletonFrame) {
        if (profile) profile->loadAniamtionCache(n - kLastProfileStep);
    } else if (n == kHubFrame) {
        setMainscene(MainScene::createScene());
    } else if (n >= kTextureFrame) {
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        // Frame 246 gives first = 4 and caches entries 4 and 5. Frame 249 takes the last pair, and
        // frame 250 starts at 12, the array's length, so its loop ends at once.
        const std::size_t first = static_cast<std::size_t>(n - kTextureFrame) * kTexturesPerFrame;
        for (std::size_t i = first; i < first + kTexturesPerFrame && i < std::size(kThemeTextures); ++i)
            cache->addImage(kThemeTextures[i]);
    }
}

void LoadingScene::showStartButton() {
    unscheduleUpdate();
    if (m_progressLab) m_progressLab->setVisible(false);
    if (m_loadingBg) m_loadingBg->setVisible(false);
    if (m_loadingBarBg) m_loadingBarBg->setVisible(false);
    if (m_loadingBar) m_loadingBar->setVisible(false);
    if (m_startBtn) m_startBtn->setVisible(true);
}

void LoadingScene::startGame(engine::Ref*) {
    GM::GameManager* man = GM::GameManager::sharedManager();
    std::string description;
    if (PlayerInfo* profile = man->getPlayerInfo()) description = profile->getPVPData();
    NetWork::sharedInstance()->upData(description, nullptr);
    man->resetCurrentTime(static_cast<long>(engine::Clock::wallTime()));
    // Opens the gate in GameApplication: from now on going to the background saves the profile.
    man->m_bDataReady = true;
    goToHub();
}

// The login and synchronise replies have already set the clock from the reply's time, so it is
// left alone here.
void LoadingScene::enterGame() {
    GM::GameManager::sharedManager()->m_bDataReady = true;
    goToHub();
}

void LoadingScene::goToHub() {
    // Normally frame 242 has made the hub; if not, it is made now, and if that fails too the
    // loading scene simply stays.
    if (!m_mainScene) setMainscene(MainScene::createScene());
    if (!m_mainScene) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kCrossFadeSeconds, m_mainScene));
}

// ---- Account server (dormant on this platform)
// ---------------------------------------------------------------

void LoadingScene::registerAction() {
    GM::Server::registerAction([this](std::string text) { onRegisterReply(text); });
}

void LoadingScene::loginAction() {
    std::string uid;
    if (PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo()) uid = profile->getUUID();
    GM::Server::loginWithUUID(uid, [this](std::string text) { onLoginReply(text); });
}

void LoadingScene::updateAction() {
    GM::Server::synchronizePlayerinfo([this](std::string text) { onSynchroniseReply(text); });
}

// *reply is written on success only, so a rejected text leaves the caller's value as it was.
bool LoadingScene::acceptAccountReply(const std::string& text, Json::Value* reply) {
    if (text.empty()) return false;
    Json::Value parsed;
    if (!jsontext::parse(text, parsed)) return false;
    // Only an object is ever taken: the reply may end up as the save document.
    if (!parsed.isObject() || GM::jsonInt(GM::jsonMember(parsed, "code")) <= 0) return false;
    *reply = std::move(parsed);
    return true;
}

void LoadingScene::onRegisterReply(const std::string& text) {
    Json::Value reply;
    if (!acceptAccountReply(text, &reply)) {
        GM::Platform::showAssertAlert("", GM::Local::localString("网络错误"));
        return;
    }
    if (PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo()) {
        profile->getsrcData()["isReg"] = 1;
        profile->getsrcData()["id"] = GM::jsonInt(GM::jsonMember(reply, "id"));
        profile->saveJsonData();
    }
    enterGame();
}

// Compares the two save times in seconds. With remote 1000, a local time of 979 or less makes the
// server's document the save, 1021 or more sends the local profile up, and anything between keeps
// the save as it is.
void LoadingScene::onLoginReply(const std::string& text) {
    Json::Value reply;
    if (!acceptAccountReply(text, &reply)) {
        GM::Platform::showAssertAlert("", GM::Local::localString("网络错误"));
        return;
    }
    GM::GameManager* man = GM::GameManager::sharedManager();
    PlayerInfo* profile = man->getPlayerInfo();
    const int64_t remote = GM::jsonTime(GM::jsonMember(reply, "gameTime"));
    const int64_t local = profile ? GM::jsonTime(GM::jsonMember(profile->getsrcData(), "gameTime")) : 0;
    bool stay = false;
    if (remote - local >= kSyncMarginSeconds) {
        man->saveJsonDataToFile(PlayerInfo::kSaveFileName, reply);
        if (profile) profile->loadPlayerCustomJsonData();
    } else if (local - remote >= kSyncMarginSeconds) {
        GM::Server::synchronizePlayerinfo([this](std::string t) { onSynchroniseReply(t); });
        // The hub then waits for onSynchroniseReply(), which enters it; a rejected reply there
        // shows the alert and leaves the player on this scene.
        stay = true;
    }
    man->resetCurrentTime(static_cast<long>(GM::jsonTime(GM::jsonMember(reply, "time"))));
    if (!stay) enterGame();
}

void LoadingScene::onSynchroniseReply(const std::string& text) {
    Json::Value reply;
    if (!acceptAccountReply(text, &reply)) {
        GM::Platform::showAssertAlert("", GM::Local::localString("网络错误"));
        return;
    }
    GM::GameManager::sharedManager()->resetCurrentTime(
        static_cast<long>(GM::jsonTime(GM::jsonMember(reply, "time"))));
    enterGame();
}
