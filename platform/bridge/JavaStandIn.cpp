#include "bridge/JavaStandIn.h"

#include "bridge/DeviceId.h"
#include "bridge/NativeEntries.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

#include <algorithm>
#include <thread>

namespace bridge {

namespace {

// The text the Java layer reports when a rewarded ad was watched to the end.
constexpr const char* kRewardEarned = "admob";

std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

} // namespace

struct JavaStandIn::Ad {
    AdKind kind;
    bool cancelled = false;
    bool finished = false; // set last, under the lock: joining it then waits for nothing
    std::thread thread;
};

JavaStandIn& JavaStandIn::instance() {
    static JavaStandIn standIn;
    // A new process starts with a fresh Java layer: no answers, no record, no ads on screen.
    static const bool registered =
        (engine::ProcessResets::add("Java-layer stand-in", [] { standIn.reset(); }), true);
    (void)registered;
    return standIn;
}

JavaStandIn::JavaStandIn() = default;

JavaStandIn::~JavaStandIn() {
    dismissAll();
}

void JavaStandIn::useSettings(const Settings& settings) {
    QUORLIND_ASSERT_MAIN_THREAD("setting up the Java-layer stand-in");
    std::lock_guard lock(mutex_);
    answers_ = settings.javaAnswers();
    answers_.imei.reset();
    if (!deviceId_.empty()) answers_.imei = deviceId_;
    ads_ = settings.adBehaviour();
}

JavaAnswers JavaStandIn::answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

void JavaStandIn::setAnswers(const JavaAnswers& answers) {
    QUORLIND_ASSERT_MAIN_THREAD("setting up the Java-layer stand-in");
    std::lock_guard lock(mutex_);
    answers_ = answers;
}

void JavaStandIn::clearAnswers() {
    QUORLIND_ASSERT_MAIN_THREAD("setting up the Java-layer stand-in");
    std::lock_guard lock(mutex_);
    answers_ = JavaAnswers{};
}

void JavaStandIn::setWritableDirectory(const std::string& directory) {
    QUORLIND_ASSERT_MAIN_THREAD("setting up the Java-layer stand-in");
    // File work outside the lock: the game's main thread may be asking for answers meanwhile.
    std::string id = DeviceId::loadOrCreate(directory);
    std::lock_guard lock(mutex_);
    deviceId_ = id;
    if (id.empty()) {
        answers_.imei.reset();
    } else {
        answers_.imei = id;
    }
}

void JavaStandIn::setAdBehaviour(const AdBehaviour& behaviour) {
    QUORLIND_ASSERT_MAIN_THREAD("setting up the Java-layer stand-in");
    std::lock_guard lock(mutex_);
    ads_ = behaviour;
}

AdBehaviour JavaStandIn::adBehaviour() const {
    std::lock_guard lock(mutex_);
    return ads_;
}

void JavaStandIn::setLifecycleHooks(std::function<void()> enterBackground,
                                    std::function<void()> enterForeground) {
    QUORLIND_ASSERT_MAIN_THREAD("setting up the Java-layer stand-in");
    std::lock_guard lock(mutex_);
    enterBackground_ = std::move(enterBackground);
    enterForeground_ = std::move(enterForeground);
}

bool JavaStandIn::isAdOnScreen() const {
    std::lock_guard lock(mutex_);
    return adOnScreen_;
}

void JavaStandIn::waitForAds() {
    // An ad's foreground hook may show the next ad, so keep joining until none is left. An ad thread asking
    // this about itself skips its own entry instead of joining itself.
    for (;;) {
        std::vector<std::unique_ptr<Ad>> joining;
        {
            std::lock_guard lock(mutex_);
            auto self = std::find_if(running_.begin(), running_.end(), [](const std::unique_ptr<Ad>& ad) {
                return ad->thread.get_id() == std::this_thread::get_id();
            });
            std::unique_ptr<Ad> mine;
            if (self != running_.end()) {
                mine = std::move(*self);
                running_.erase(self);
            }
            joining.swap(running_);
            if (mine) running_.push_back(std::move(mine));
        }
        if (joining.empty()) return;
        for (auto& ad : joining)
            ad->thread.join();
    }
}

std::vector<JavaCall> JavaStandIn::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t JavaStandIn::callCount(std::string_view method) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const JavaCall& c) { return c.method == method; }));
}

void JavaStandIn::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void JavaStandIn::reset() {
    dismissAll();
    std::lock_guard lock(mutex_);
    answers_ = JavaAnswers{};
    deviceId_.clear();
    ads_ = AdBehaviour{};
    enterBackground_ = nullptr;
    enterForeground_ = nullptr;
    adOnScreen_ = false;
    loadedAt_[0] = loadedAt_[1] = TimePoint{};
    calls_.clear();
}

void JavaStandIn::record(std::string method, std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    calls_.push_back(JavaCall{std::move(method), std::move(args)});
}

bool JavaStandIn::loadedLocked(AdKind kind, TimePoint now) const {
    const std::optional<bool>& available =
        kind == AdKind::Reward ? answers_.hasRewardAd : answers_.hasFullScreenAd;
    return available.value_or(false) && now >= loadedAt_[static_cast<int>(kind)];
}

bool JavaStandIn::hasAd(AdKind kind) {
    std::lock_guard lock(mutex_);
    return loadedLocked(kind, std::chrono::steady_clock::now());
}

void JavaStandIn::showAd(AdKind kind) {
    std::function<void()> enterBackground;
    {
        std::lock_guard lock(mutex_);
        // One ad screen at a time, and only an ad that has loaded; otherwise the request is quietly dropped,
        // as the ad network does.
        if (adOnScreen_ || !loadedLocked(kind, std::chrono::steady_clock::now())) return;
        adOnScreen_ = true;
        loadedAt_[static_cast<int>(kind)] = TimePoint::max(); // used up until it closes and reloads
        enterBackground = enterBackground_;
    }
    if (enterBackground) enterBackground();

    std::vector<std::unique_ptr<Ad>> closed;
    {
        std::lock_guard lock(mutex_);
        // Threads of ads that have closed are joined here so they do not pile up; an ad's own thread (showing
        // the next ad from its foreground hook) is left for later.
        for (auto it = running_.begin(); it != running_.end();) {
            if ((*it)->finished && (*it)->thread.get_id() != std::this_thread::get_id()) {
                closed.push_back(std::move(*it));
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
        auto ad = std::make_unique<Ad>();
        ad->kind = kind;
        Ad& started = *ad;
        running_.push_back(std::move(ad));
        started.thread = std::thread([this, &started] { runAd(started); });
    }
    for (auto& ad : closed)
        ad->thread.join();
}

void JavaStandIn::runAd(Ad& ad) {
    playAd(ad);
    std::lock_guard lock(mutex_);
    ad.finished = true;
}

void JavaStandIn::playAd(Ad& ad) {
    bool rewarded = false;
    {
        std::unique_lock lock(mutex_);
        const auto closesAt = std::chrono::steady_clock::now() + seconds(ads_.showSeconds);
        wake_.wait_until(lock, closesAt, [&] { return ad.cancelled; });
        if (ad.cancelled) return;
        rewarded = ad.kind == AdKind::Reward && ads_.rewardWatchedToEnd;
    }
    // The reward arrives while the ad is still up, before the app is back: the game sees it at the first
    // frame after the return.
    if (rewarded) appCallback(kRewardEarned);
    std::function<void()> enterForeground;
    {
        std::lock_guard lock(mutex_);
        if (ad.cancelled) return;
        adOnScreen_ = false;
        loadedAt_[static_cast<int>(ad.kind)] = std::chrono::steady_clock::now() + seconds(ads_.reloadSeconds);
        enterForeground = enterForeground_;
    }
    if (enterForeground) enterForeground();
}

void JavaStandIn::dismissAll() {
    std::vector<std::unique_ptr<Ad>> joining;
    {
        std::lock_guard lock(mutex_);
        for (auto& ad : running_)
            ad->cancelled = true;
        joining.swap(running_);
        adOnScreen_ = false;
    }
    wake_.notify_all();
    for (auto& ad : joining) {
        if (ad->thread.get_id() == std::this_thread::get_id()) {
            ad->thread.detach(); // an ad's own hook resetting the stand-in: it returns right after
            ad.release();        // the thread still refers to its Ad
            continue;
        }
        ad->thread.join();
    }
}

} // namespace bridge
