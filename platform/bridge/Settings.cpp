/*
 * Turns a JSON settings document into a Settings and holds the process-wide current one. Parsing
 * starts from the built-in defaults and overwrites a field only when the document's value passes
 * its check, so one bad field costs only itself and leaves its name in problems_. A document that
 * cannot be parsed, or is no object, changes no value at all. loadCurrent joins the steps: read,
 * parse, then swap the result in under a mutex, from which current() hands out copies.
 */
#include "bridge/Settings.h"
#include "jsontext/JsonText.h"

#include <json/json.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

namespace bridge {

namespace {

// Development defaults; host/settings.json holds the same values (a test keeps the two equal). The keys are
// not among them: no key is built into the program, so without a settings file nothing can be deciphered.
constexpr const char* kDevAdUnits[2] = {"dev-ad-unit-0", "dev-ad-unit-1"};
constexpr const char* kDevServerBase = "http://127.0.0.1:8080";
constexpr const char* kDevPushEndpoint = "http://127.0.0.1:8081/fcm/send";
constexpr const char* kDevShareLink = "https://play.google.com/store/apps/details?id=com.tarnwillow.quorlind";
constexpr const char* kDevLanguage = "en";

constexpr std::size_t kCipherKeyLength = 16;
// Key characters are printable ASCII: one byte per character for the cipher, and nothing that could break the
// push request's header line.
constexpr int kFirstKeyCode = 32;
constexpr int kLastKeyCode = 126;

bool isChineseLanguage(const std::string& language) {
    // Matches a prefix and is case-sensitive: "zh", "zh-CN" and "zh_TW" count, "en" does not. With
    // start position 0, rfind tests the beginning only and does not search the rest.
    return language.rfind("zh", 0) == 0;
}

std::string trimTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

bool isHttpUrl(const std::string& url) {
    return (url.rfind("http://", 0) == 0 && url.size() > 7) ||
           (url.rfind("https://", 0) == 0 && url.size() > 8);
}

std::string textFromCodes(const std::vector<int>& codes) {
    std::string text;
    text.reserve(codes.size());
    for (int code : codes)
        text.push_back(static_cast<char>(code));
    return text;
}

// Reads the fields of one document into a Settings, collecting the names of invalid ones.
class Reader {
public:
    // Both arguments are held by reference, so the document and the problem list must outlive the
    // Reader.
    Reader(const Json::Value& root, std::vector<std::string>& problems) : root_(root), problems_(problems) {}

    const Json::Value* field(const Json::Value& object, const char* name) const {
        // Returns nullptr for an absent name, but a pointer to a null value for a name set to
        // null; the callers treat the two differently. The object must really be a JSON object,
        // which fromJsonText checks for the root and for javaLayer before asking.
        const Json::Value* value = object.find(name, name + std::char_traits<char>::length(name));
        return value;
    }

    void problem(std::string name) { problems_.push_back(std::move(name)); }

    // A table of character codes; nullopt when absent or invalid (invalid is reported).
    std::optional<std::vector<int>> codes(const char* name, std::size_t requiredLength) {
        const Json::Value* value = field(root_, name);
        if (!value) return std::nullopt;
        // A requiredLength of 0 means any length but empty.
        if (!value->isArray() || value->empty() || (requiredLength != 0 && value->size() != requiredLength)) {
            problem(name);
            return std::nullopt;
        }
        std::vector<int> out;
        out.reserve(value->size());
        for (const Json::Value& item : *value) {
            // isInt comes first because asInt throws on values it cannot convert. One bad code
            // rejects the whole table: in [75, 200] the 200 is above 126, so no part of the key is
            // taken.
            if (!item.isInt() || item.asInt() < kFirstKeyCode || item.asInt() > kLastKeyCode) {
                problem(name);
                return std::nullopt;
            }
            out.push_back(item.asInt());
        }
        return out;
    }

    // Unlike answer, this reports null as a problem. The where prefix only serves the reported
    // name, as in "javaLayer.deviceLanguage".
    std::optional<std::string> text(const Json::Value& object, const char* name, const std::string& where) {
        const Json::Value* value = field(object, name);
        if (!value) return std::nullopt;
        if (!value->isString()) {
            problem(where + name);
            return std::nullopt;
        }
        return value->asString();
    }

    // A stand-in answer: absent keeps the default, null is "no answer", a value of the wrong type is a
    // problem.
    template <typename T, typename Check, typename Get>
    void answer(const Json::Value& object, const char* name, std::optional<T>& out, Check check, Get get) {
        const Json::Value* value = field(object, name);
        if (!value) return;
        if (value->isNull()) {
            out.reset();
        } else if (check(*value)) {
            out = get(*value);
        } else {
            problem(std::string("javaLayer.") + name);
        }
    }

    // Both bounds are allowed values, so 0 seconds is valid; anything outside leaves the default
    // in out.
    void number(const Json::Value& object, const char* name, double& out, double low, double high) {
        const Json::Value* value = field(object, name);
        if (!value) return;
        if (value->isNumeric() && std::isfinite(value->asDouble()) && value->asDouble() >= low &&
            value->asDouble() <= high) {
            out = value->asDouble();
        } else {
            problem(std::string("javaLayer.") + name);
        }
    }

    void flag(const Json::Value& object, const char* name, bool& out) {
        const Json::Value* value = field(object, name);
        if (!value) return;
        if (value->isBool()) {
            out = value->asBool();
        } else {
            problem(std::string("javaLayer.") + name);
        }
    }

private:
    const Json::Value& root_;
    std::vector<std::string>& problems_;
};

struct Current {
    std::mutex mutex;
    Settings settings;
};

Current& current() {
    static Current c;
    return c;
}

} // namespace

// imei gets no default here: JavaStandIn fills it from the stored device id and discards whatever
// the settings carry for it.
Settings::Settings()
    : adUnitIds_{kDevAdUnits[0], kDevAdUnits[1]}, serverBaseUrl_(kDevServerBase),
      pushEndpoint_(kDevPushEndpoint), shareLink_(kDevShareLink), deviceLanguage_(kDevLanguage) {
    answers_.isCN = isChineseLanguage(deviceLanguage_);
    answers_.deviceName = "Player";
    answers_.verName = "1.0.0";
    answers_.token = "development-push-token";
    answers_.moreGameName = "";
    answers_.friendGameUid = "";
    // Height / width, so 0.5625 is a screen 1280 wide and 720 high.
    answers_.deviceHeightWidthScale = 0.5625f;
    answers_.hasRewardAd = true;
    answers_.hasFullScreenAd = true;
}

Settings Settings::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is not Malformed: the plain defaults come back, without any
    // key.
    if (!in) return Settings();
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Settings s;
        s.source_ = Source::Malformed;
        return s;
    }
    return fromJsonText(text.str());
}

Settings Settings::fromJsonText(const std::string& text) {
    Settings s;
    jsontext::Rules rules;
    rules.rejectTrailingText = true;
    rules.rejectDuplicateKeys = true;
    Json::Value root;
    // No parser message is kept: it may quote the file, and the file holds secrets.
    if (!jsontext::parse(text, root, rules) || !root.isObject()) {
        s.source_ = Source::Malformed;
        return s;
    }

    Reader r(root, s.problems_);
    if (auto key = r.codes("cipherKey", kCipherKeyLength)) s.cipherKeyCodes_ = *key;
    if (auto key = r.codes("pushServerKey", 0)) s.pushKeyCodes_ = *key;

    if (const Json::Value* ids = r.field(root, "adUnitIds")) {
        // Both ids are checked before either is stored, so a default is never paired with an id
        // from the document.
        if (ids->isArray() && ids->size() == 2 && (*ids)[0].isString() && (*ids)[1].isString() &&
            !(*ids)[0].asString().empty() && !(*ids)[1].asString().empty()) {
            s.adUnitIds_[0] = (*ids)[0].asString();
            s.adUnitIds_[1] = (*ids)[1].asString();
        } else {
            r.problem("adUnitIds");
        }
    }
    if (auto url = r.text(root, "serverBaseUrl", "")) {
        if (isHttpUrl(*url)) {
            // Only this URL loses its trailing slashes; pushEndpoint and shareLink are kept as
            // written.
            s.serverBaseUrl_ = trimTrailingSlashes(*url);
        } else {
            r.problem("serverBaseUrl");
        }
    }
    if (auto url = r.text(root, "pushEndpoint", "")) {
        if (isHttpUrl(*url)) {
            s.pushEndpoint_ = *url;
        } else {
            r.problem("pushEndpoint");
        }
    }
    if (auto url = r.text(root, "shareLink", "")) {
        if (isHttpUrl(*url)) {
            s.shareLink_ = *url;
        } else {
            r.problem("shareLink");
        }
    }
    if (auto dir = r.text(root, "writableDirectory", "")) s.writableDirectory_ = *dir;

    if (const Json::Value* java = r.field(root, "javaLayer")) {
        if (!java->isObject()) {
            r.problem("javaLayer");
        } else {
            JavaAnswers& a = s.answers_;
            // Must come before edition: the language first derives isCN, then an explicit edition
            // overrides it. With "zh-CN" and edition "English" isCN ends up false; an edition of
            // null leaves no answer, which AppBridge::isCN also gives as false.
            if (auto language = r.text(*java, "deviceLanguage", "javaLayer.")) {
                s.deviceLanguage_ = *language;
                a.isCN = isChineseLanguage(*language);
            }
            r.answer(
                *java, "edition", a.isCN,
                [](const Json::Value& v) {
                    return v.isString() && (v.asString() == "Chinese" || v.asString() == "English");
                },
                [](const Json::Value& v) { return v.asString() == "Chinese"; });
            auto isText = [](const Json::Value& v) { return v.isString(); };
            auto asText = [](const Json::Value& v) { return v.asString(); };
            r.answer(*java, "deviceName", a.deviceName, isText, asText);
            r.answer(*java, "versionName", a.verName, isText, asText);
            r.answer(*java, "token", a.token, isText, asText);
            r.answer(*java, "moreGameName", a.moreGameName, isText, asText);
            r.answer(*java, "friendGameUid", a.friendGameUid, isText, asText);
            r.answer(
                *java, "deviceHeightWidthScale", a.deviceHeightWidthScale,
                [](const Json::Value& v) {
                    // Zero is excluded here, unlike in number, and 10 is still accepted.
                    return v.isNumeric() && std::isfinite(v.asDouble()) && v.asDouble() > 0.0 &&
                           v.asDouble() <= 10.0;
                },
                [](const Json::Value& v) { return v.asFloat(); });
            auto isFlag = [](const Json::Value& v) { return v.isBool(); };
            auto asFlag = [](const Json::Value& v) { return v.asBool(); };
            r.answer(*java, "rewardAdAvailable", a.hasRewardAd, isFlag, asFlag);
            r.answer(*java, "fullScreenAdAvailable", a.hasFullScreenAd, isFlag, asFlag);
            r.number(*java, "adShowSeconds", s.ads_.showSeconds, 0.0, 3600.0);
            r.number(*java, "adReloadSeconds", s.ads_.reloadSeconds, 0.0, 86400.0);
            r.flag(*java, "rewardAdWatchedToEnd", s.ads_.rewardWatchedToEnd);
        }
    }
    // Absent fields are no problem, so {} counts as File with all defaults. Partial means at least
    // one field was refused while the valid ones are in use.
    s.source_ = s.problems_.empty() ? Source::File : Source::Partial;
    return s;
}

Settings Settings::current() {
    // The bridge:: prefix is needed: plain current() would find this member function first and
    // call itself.
    Current& c = bridge::current();
    std::lock_guard lock(c.mutex);
    // Returned by value, copied while the lock is held, so a later setCurrent cannot change what
    // the caller has.
    return c.settings;
}

void Settings::setCurrent(const Settings& settings) {
    Current& c = bridge::current();
    std::lock_guard lock(c.mutex);
    c.settings = settings;
}

Settings::Source Settings::loadCurrent(const std::string& path) {
    Settings s = fromFile(path);
    // Installed whatever the outcome: a missing or malformed file replaces earlier settings with
    // defaults that hold no keys. Callers learn of a malformed file from the returned source.
    setCurrent(s);
    return s.source();
}

std::string Settings::cipherKey() const {
    // Gives "" when no valid key was read, and AESUtils answers a key of that length with "".
    return textFromCodes(cipherKeyCodes_);
}

std::string Settings::pushServerKey() const {
    return textFromCodes(pushKeyCodes_);
}

void Settings::setAdUnitIds(std::string first, std::string second) {
    adUnitIds_[0] = std::move(first);
    adUnitIds_[1] = std::move(second);
}

void Settings::setServerBaseUrl(std::string url) {
    serverBaseUrl_ = trimTrailingSlashes(std::move(url));
}

bool Settings::sameValues(const Settings& other) const {
    // The keys, source_ and problems_ are left out, so a document that adds keys can still equal
    // the built-in defaults.
    return adUnitIds_[0] == other.adUnitIds_[0] && adUnitIds_[1] == other.adUnitIds_[1] &&
           serverBaseUrl_ == other.serverBaseUrl_ && pushEndpoint_ == other.pushEndpoint_ &&
           shareLink_ == other.shareLink_ && writableDirectory_ == other.writableDirectory_ &&
           deviceLanguage_ == other.deviceLanguage_ && answers_ == other.answers_ && ads_ == other.ads_;
}

} // namespace bridge
