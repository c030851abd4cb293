/*
 * Sends form-encoded requests to the game server, keeps the list of PvP records in memory and on
 * disk, and sends pushes to beaten players. The server calls build a body for sendRequest(), which
 * runs a successful transfer through readReply() before calling back. pkQuest() depends on the
 * upload flag that upData() sets; pkData() sends the last record's pid, appends what comes back
 * and then writes the list. Callbacks that need the instance fetch it through sharedInstance(),
 * because replies arrive after the call has returned. sendNotification() bypasses sendRequest()
 * and posts to its own endpoint.
 */
#include "core/NetWork.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include <json/json.h>

#include "bridge/Settings.h"
#include "core/AES.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/Platform.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/UserDefault.h"
#include "jsontext/JsonText.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

engine::ProcessOwned<NetWork> NetWork::s_instance;

namespace {

constexpr const char* kNotificationTitle = "Receive a challenge";
constexpr const char* kNotificationBodySuffix = " challenged you and you lost 500 ingots";
// Below this the held push key is taken as not built yet.
constexpr std::size_t kPushKeyBuiltLength = 9;
// A token this short names no device: sending it would hand the key to the push service for nothing.
constexpr std::size_t kShortestPushToken = 3;
// The push key, built from the settings on first use and kept for the process.
std::string& pushKey() {
    static std::string key;
    return key;
}

// The reply as a JSON object, or false when it is not one.
bool parseReply(const std::string& text, Json::Value* out) {
    Json::Value parsed;
    if (!jsontext::parse(text, parsed) || !parsed.isObject()) return false;
    *out = std::move(parsed);
    return true;
}

// A number of the reply as a 64-bit int: integers as they are, reals truncated and clamped, anything that is
// not a number (texts, booleans, arrays, objects, null) 0.
int64_t replyNumber(const Json::Value& value) {
    // The order of the tests matters: a value that fits a signed 64-bit int returns here, so one
    // that passes isUInt64() next is above INT64_MAX and clamps to it.
    if (value.isInt64()) return value.asInt64();
    if (value.isUInt64()) return INT64_MAX;
    if (value.isDouble()) {
        const double d = value.asDouble();
        if (std::isnan(d)) return 0;
        // Both limits lie just inside the range of int64_t, about ±9.223e18, since casting a
        // double outside that range is undefined behaviour. A value such as 12.9 passes through
        // and becomes 12.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    return 0;
}

// A boolean counts as itself and a number as true when its whole part is not 0, so 0.5 is false; a
// text such as "true" is false too.
bool replyFlag(const Json::Value& value) {
    if (value.isBool()) return value.asBool();
    return replyNumber(value) != 0;
}

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

NetWork* NetWork::sharedInstance() {
    QUORLIND_ASSERT_MAIN_THREAD("the game-server client");
    if (!s_instance) {
        s_instance.reset(std::unique_ptr<NetWork>(new NetWork()));
        engine::ProcessResets::add("game-server client", &NetWork::resetForTests);
    }
    return s_instance.get();
}

void NetWork::resetForTests() {
    s_instance.reset();
    pushKey().clear();
}

// The record list starts as an empty array, so a missing or unreadable file still leaves something
// that records can be appended to. The timeouts go on the engine's shared client and so apply to
// pushes as well.
NetWork::NetWork() : m_pkRecord(Json::arrayValue) {
    loadPKRecord();
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeoutSeconds);
    client->setTimeoutForRead(kReadTimeoutSeconds);
}

std::string NetWork::recordFilePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + kRecordFileName;
}

void NetWork::loadPKRecord() {
    const std::string path = recordFilePath();
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
    const std::string text = GM::AES::getString(path);
    Json::Value parsed;
    if (!jsontext::parse(text, parsed) || !parsed.isArray()) return;

    // Only records the screens can read are kept; then the last kKeptRecords of them, in order.
    std::vector<const Json::Value*> records;
    for (const Json::Value& record : parsed)
        if (record.isObject()) records.push_back(&record);
    // With 23 object records, first is 3 and indexes 3 to 22 are kept. The limit is applied here
    // alone: records that arrive later are appended without trimming until the next load.
    const std::size_t first = records.size() > kKeptRecords ? records.size() - kKeptRecords : 0;
    for (std::size_t i = first; i < records.size(); ++i)
        m_pkRecord.append(*records[i]);
}

std::string NetWork::urlEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // The unsigned type keeps bytes above 0x7F positive, so c >> 4 stays a valid index into kHex.
    // A UTF-8 "é" is the bytes C3 A9 and becomes "%C3%A9".
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

void NetWork::sendRequest(const std::string& action, const std::string& body, Callback callback) {
    const std::string base = bridge::Settings::current().serverBaseUrl();
    if (base.empty()) {
        // No server configured: the caller still hears, on the main thread, as for a failed transfer.
        engine::Director::getInstance()->runOnMainThread([callback = std::move(callback)] {
            if (callback) callback(false, Json::Value());
        });
        return;
    }
    auto* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(base + kActionPath + action + ".do");
    request->setRequestData(body.data(), body.size());
    request->setTag(action);
    request->setResponseCallback(
        [callback = std::move(callback)](engine::HttpClient*, engine::HttpResponse* response) {
            if (!callback) return;
            if (!response || !response->isSucceed()) {
                callback(false, Json::Value());
                return;
            }
            Json::Value data;
            const bool ok = readReply(response->getResponseDataString(), data);
            callback(ok, std::move(data));
        });
    engine::HttpClient::getInstance()->send(request);
}

bool NetWork::readReply(const std::string& text, Json::Value& data) {
    Json::Value reply;
    if (!parseReply(text, &reply)) {
        data = Json::Value();
        return false;
    }
    const Json::Value& code = GM::jsonMember(reply, "code");
    data = GM::jsonMember(reply, "data");
    // A code sent as the text "0" is not an integer and fails. The data is filled in either way,
    // so a caller must look at the result before using it.
    return code.isInt() && code.asInt() == 0;
}

void NetWork::upData(const std::string& json, Callback callback) {
    sendRequest("upData", "json=" + urlEncode(json),
                [callback = std::move(callback)](bool ok, Json::Value data) {
                    // The flag goes up before the callback runs: pkQuest() calls itself from that
                    // callback and must find it set, or it would upload again instead of asking.
                    if (ok) NetWork::sharedInstance()->m_bUploaded = true;
                    if (callback) callback(ok, std::move(data));
                });
}

void NetWork::pkQuest(const std::string& uid, const std::string& tid, Callback callback) {
    if (m_bUploaded) {
        std::string body = "uid=" + urlEncode(uid);
        if (!tid.empty()) body += "&tid=" + urlEncode(tid);
        sendRequest("pkQuest", body, std::move(callback));
        return;
    }
    std::string description;
    // Without a profile or a description hook the text stays empty and is still uploaded.
    if (PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo())
        if (auto* describe = GM::GameManager::profileHooks().pvpDescription) description = describe(*profile);
    upData(description, [uid, tid, callback = std::move(callback)](bool ok, Json::Value data) {
        if (!ok) {
            if (callback) callback(false, std::move(data));
            return;
        }
        NetWork::sharedInstance()->pkQuest(uid, tid, callback);
    });
}

void NetWork::pkResult(const std::string& uid, const std::string& tid, int result, Callback callback) {
    const std::string body =
        "uid=" + urlEncode(uid) + "&tid=" + urlEncode(tid) + "&pkresult=" + std::to_string(result);
    sendRequest("pkResult", body, std::move(callback));
}

int64_t NetWork::lastRecordPid() const {
    // size() is unsigned, so for an empty list size() - 1 would wrap to the highest index;
    // pkData() tests for that before it calls.
    const Json::Value& last = m_pkRecord[m_pkRecord.size() - 1];
    const Json::Value& pid = GM::jsonMember(last, "pid");
    return pid.isInt64() ? pid.asInt64() : 0;
}

void NetWork::pkData(const std::string& uid, LossCallback callback) {
    std::string body = "uid=" + urlEncode(uid);
    if (m_pkRecord.isArray() && !m_pkRecord.empty()) body += "&pid=" + std::to_string(lastRecordPid());
    body += "&appSign=" + urlEncode(GM::Platform::verDes());
    sendRequest("pkData", body, [callback = std::move(callback)](bool ok, Json::Value data) {
        NetWork* self = NetWork::sharedInstance();
        // The list grows here, the callback hears the loss next and the write comes last, so
        // changes the callback makes to the list are saved too. Index -1 marks no record. After a
        // failure the loss is 0 and the list is still written.
        const int goldLost = self->takePkData(ok, data);
        if (callback) callback(goldLost);
        self->savePKRecord(-1);
    });
}

int NetWork::takePkData(bool ok, const Json::Value& data) {
    int taken = 0;
    int goldLost = 0;
    if (ok && data.isArray() && !data.empty()) takeRecords(data, taken, goldLost);
    return goldLost;
}

void NetWork::takeRecords(const Json::Value& records, int& taken, int& goldLost) {
    int64_t sum = 0;
    for (const Json::Value& record : records) {
        // A record that is not an object is nothing the screens could show: dropped.
        if (!record.isObject()) continue;
        ++taken;
        m_pkRecord.append(record);
        const bool challenger = replyFlag(GM::jsonMember(record, "pk"));
        // Every object record joins the list, but only one with pk false and a positive pkresult
        // adds its score. Scores of 300, -50 and 250 in such records give 300 + 0 + 250 = 550.
        if (challenger || replyNumber(GM::jsonMember(record, "pkresult")) <= 0) continue;
        // A negative score would give gold back; it counts 0.
        const int64_t score = std::max<int64_t>(0, replyNumber(GM::jsonMember(record, "score")));
        // Both operands are at most INT_MAX, so the 64-bit addition cannot overflow.
        sum = std::min<int64_t>(INT_MAX, sum + std::min<int64_t>(score, INT_MAX));
    }
    goldLost = clampToInt(sum);
    if (taken == 0) return;
    auto* kv = engine::UserDefault::getInstance();
    // Widened before the addition, so a stored count close to INT_MAX clamps instead of
    // overflowing.
    const int64_t count = static_cast<int64_t>(kv->getIntegerForKey(kRecordCountKey, 0)) + taken;
    kv->setIntegerForKey(kRecordCountKey, clampToInt(count));
    kv->flush();
}

void NetWork::synRegisterDeviceToken(const std::string& uid) {
    const std::string token = GM::Platform::getRemoteToken();
    if (token.size() <= 1) return;
    sendRequest("updToken", "uid=" + urlEncode(uid) + "&token=" + urlEncode(token), nullptr);
}

void NetWork::savePKRecord(int index) {
    // getPKRecord() hands out a mutable reference, so a caller may have left something other than
    // an array here.
    if (!m_pkRecord.isArray()) m_pkRecord = Json::Value(Json::arrayValue);
    if (index >= 0 && static_cast<Json::ArrayIndex>(index) < m_pkRecord.size()) {
        Json::Value& record = m_pkRecord[static_cast<Json::ArrayIndex>(index)];
        if (record.isObject()) record["revenge"] = true;
    }
    GM::AES::setString(GM::GameManager::getStringWithJsonData(m_pkRecord), recordFilePath());
}

void NetWork::sendNotification(const std::string& token, const std::string& name) {
    if (token.size() < kShortestPushToken) return;
    const bridge::Settings settings = bridge::Settings::current();
    const std::string endpoint = settings.pushEndpoint();
    if (endpoint.empty() || !settings.hasPushServerKey()) return;
    std::string& key = pushKey();
    // key refers to the string held in pushKey(), so a key of 10 characters or more is read from
    // the settings once and reused until a reset; a shorter one is read again for each push.
    if (key.size() <= kPushKeyBuiltLength) key = settings.pushServerKey();
    if (key.empty()) return;

    Json::Value message;
    // Indexing a null Json::Value turns it into an object and append() turns one into an array, so
    // the nested message needs no setup.
    message["notification"]["title"] = kNotificationTitle;
    message["notification"]["body"] = name + kNotificationBodySuffix;
    message["registration_ids"].append(token);
    const std::string body = GM::GameManager::getStringWithJsonData(message);

    auto* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(endpoint);
    request->setHeaders({"Authorization: key=" + key, "Content-Type: application/json"});
    request->setRequestData(body.data(), body.size());
    request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse*) {});
    engine::HttpClient::getInstance()->send(request);
}
