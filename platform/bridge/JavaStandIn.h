#pragma once
// The stand-in for the app's Java layer. AppBridge's static methods end here: each call is recorded (method
// name and its arguments as texts) and answered from the answers set (from the settings, or by a test); a
// method without an answer gives its failure value. It also plays the Java layer's ads: a shown ad is the
// app's own screen on top of the game, which the game sees as going to the background and coming back, and a
// rewarded ad watched to the end reports "admob" through appCallback from the ad's own thread, as the real
// layer does.
//
// Thread-safe: the game calls it on the main thread, ads finish on their worker threads, and a host's return
// hook may reach the game (and so the stand-in) from an ad's thread. Setting it up (answers, device id, ad
// behaviour, hooks) is the host's and the tests' work on the main thread, checked by QUORLIND_ASSERT. The
// stand-in registers its reset with engine::ProcessResets when first used.
#include "bridge/Settings.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

struct JavaCall {
    std::string method;
    std::vector<std::string> args; // texts as passed; booleans as "true" / "false"

    bool operator==(const JavaCall&) const = default;
};

class JavaStandIn {
public:
    enum class AdKind { Reward, FullScreen };

    static JavaStandIn& instance();

    JavaStandIn();
    ~JavaStandIn(); // dismisses ads on screen (no reward, no hooks) and joins their threads
    JavaStandIn(const JavaStandIn&) = delete;
    JavaStandIn& operator=(const JavaStandIn&) = delete;

    // Answers and ad behaviour from the settings; the device id answer is kept.
    void useSettings(const Settings& settings);
    JavaAnswers answers() const;
    void setAnswers(const JavaAnswers& answers);
    // No answers at all: every method gives its failure value.
    void clearAnswers();

    // The writable directory holds the device id: it is read (or made and stored) now and answered for
    // "getImei" from here on. An empty directory drops the device id answer.
    void setWritableDirectory(const std::string& directory);

    // Ads.
    void setAdBehaviour(const AdBehaviour& behaviour);
    AdBehaviour adBehaviour() const;
    // The app going to the background when an ad opens (called on the thread that showed it, the main thread)
    // and coming back when it closes (called on the ad's worker thread: the frame loop is stopped then, so
    // the host's hook must not wait for a frame). Either may be empty.
    void setLifecycleHooks(std::function<void()> enterBackground, std::function<void()> enterForeground);
    bool isAdOnScreen() const;
    // Blocks until every ad shown so far has closed and its thread has ended (rewards reported, hooks run).
    void waitForAds();

    // The record of calls, oldest first.
    std::vector<JavaCall> calls() const;
    std::size_t callCount(std::string_view method) const;
    void clearCalls();

    // Back to a fresh stand-in for the next test: ads on screen are dismissed without reward or hooks, and
    // answers, device id, record, hooks and ad behaviour are cleared to their start values (no answers).
    void reset();

    // For AppBridge.
    void record(std::string method, std::vector<std::string> args = {});
    bool hasAd(AdKind kind);
    void showAd(AdKind kind);

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Ad;

    void runAd(Ad& ad);
    void playAd(Ad& ad);
    void dismissAll(); // caller holds no lock
    bool loadedLocked(AdKind kind, TimePoint now) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    JavaAnswers answers_;
    std::string deviceId_;
    AdBehaviour ads_;
    std::function<void()> enterBackground_;
    std::function<void()> enterForeground_;
    bool adOnScreen_ = false;
    TimePoint loadedAt_[2]{}; // when the next ad of each kind is loaded
    std::vector<std::unique_ptr<Ad>> running_;
    std::vector<JavaCall> calls_;
};

} // namespace bridge
