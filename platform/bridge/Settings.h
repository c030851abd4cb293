#pragma once
// The settings of a run: what the game needs from its build (cipher key, ad-unit ids, server addresses, push
// key) and the answers the Java-layer stand-in gives. Read once at start from a JSON file the host names; a
// missing or unreadable file gives the development defaults, which are the same as host/settings.json except
// that they hold no keys: no cipher key (the game's enciphered files then read as nothing) and no push server
// key (no push is sent).
//
// The cipher key and the push server key are secrets: nothing here logs or prints them, the problem list
// names fields only, and there is no stream or text form of a Settings.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bridge {

// What the stand-in for the app's Java layer answers. An empty optional is "no answer": the bridge then gives
// the failure value of the method ("", false or 0).
struct JavaAnswers {
    std::optional<bool> isCN;
    std::optional<std::string> deviceName;
    std::optional<std::string> imei; // the app-specific device id (never a hardware id)
    std::optional<std::string> verName;
    std::optional<std::string> token; // push token
    std::optional<std::string> moreGameName;
    std::optional<std::string> friendGameUid;
    std::optional<float> deviceHeightWidthScale;
    std::optional<bool> hasRewardAd;     // a rewarded ad is loaded
    std::optional<bool> hasFullScreenAd; // a full-screen ad is loaded

    bool operator==(const JavaAnswers&) const = default;
};

// How the stand-in's ads behave. Times are real seconds: an ad is the app's own screen, outside the game
// clock (the frame loop is stopped while it shows, so virtual time could not end it).
struct AdBehaviour {
    double showSeconds = 1.0;       // how long an ad stays on screen
    double reloadSeconds = 30.0;    // after an ad closed, how long until the next one of its kind is loaded
    bool rewardWatchedToEnd = true; // false: the player closes rewarded ads early and earns nothing

    bool operator==(const AdBehaviour&) const = default;
};

class Settings {
public:
    enum class Source {
        File,      // read from the file, every field valid
        Partial,   // read from the file, some fields invalid and left at their defaults (see problems())
        Missing,   // no such file: development defaults
        Malformed, // not a JSON object: development defaults
    };

    // The built-in development defaults.
    Settings();

    // Reads the file; never fails: whatever cannot be read keeps its default.
    static Settings fromFile(const std::string& path);
    static Settings fromJsonText(const std::string& text);

    // The process-wide settings (development defaults until set). Thread-safe: getconstid reads them on the
    // Java layer's thread.
    static Settings current();
    static void setCurrent(const Settings& settings);
    // fromFile + setCurrent; returns how the file was read, for the host's start-up message.
    static Source loadCurrent(const std::string& path);

    Source source() const { return source_; }
    // Names of the fields that were present but invalid (names only, never values).
    const std::vector<std::string>& problems() const { return problems_; }

    // The 16-character file key, built from its table of character codes.
    std::string cipherKey() const;
    // The push server key; empty when the settings have none, and then no push is sent.
    bool hasPushServerKey() const { return !pushKeyCodes_.empty(); }
    bool hasCipherKey() const { return !cipherKeyCodes_.empty(); }
    std::string pushServerKey() const;

    // 0: the first ad-unit id; any other value: the second.
    std::string adUnitId(int which) const { return which == 0 ? adUnitIds_[0] : adUnitIds_[1]; }
    // Game server base address without a trailing '/', e.g. "http://127.0.0.1:8080".
    std::string serverBaseUrl() const { return serverBaseUrl_; }
    std::string pushEndpoint() const { return pushEndpoint_; }
    // The promotional link the hub's share button shares.
    std::string shareLink() const { return shareLink_; }
    // The host's writable directory; empty means the host's own default.
    std::string writableDirectory() const { return writableDirectory_; }

    // The stand-in's answers (without the device id, which lives in the writable directory).
    const JavaAnswers& javaAnswers() const { return answers_; }
    const AdBehaviour& adBehaviour() const { return ads_; }
    // The device language the stand-in reports, e.g. "en"; it decides the edition when "edition" is absent.
    std::string deviceLanguage() const { return deviceLanguage_; }

    // Test and host overrides.
    void setCipherKeyCodes(std::vector<int> codes) { cipherKeyCodes_ = std::move(codes); }
    void setPushKeyCodes(std::vector<int> codes) { pushKeyCodes_ = std::move(codes); }
    void setAdUnitIds(std::string first, std::string second);
    void setServerBaseUrl(std::string url);
    void setPushEndpoint(std::string url) { pushEndpoint_ = std::move(url); }
    void setShareLink(std::string url) { shareLink_ = std::move(url); }
    void setWritableDirectory(std::string dir) { writableDirectory_ = std::move(dir); }
    void setJavaAnswers(const JavaAnswers& answers) { answers_ = answers; }
    void setAdBehaviour(const AdBehaviour& ads) { ads_ = ads; }

    // Compares values, not how they were read: every setting but the two keys (compared apart, by the tests
    // that need to, so no failure message ever prints one).
    bool sameValues(const Settings& other) const;

private:
    Source source_ = Source::Missing;
    std::vector<std::string> problems_;
    std::vector<int> cipherKeyCodes_;
    std::vector<int> pushKeyCodes_;
    std::string adUnitIds_[2];
    std::string serverBaseUrl_;
    std::string pushEndpoint_;
    std::string shareLink_;
    std::string writableDirectory_;
    std::string deviceLanguage_;
    JavaAnswers answers_;
    AdBehaviour ads_;
};

} // namespace bridge
