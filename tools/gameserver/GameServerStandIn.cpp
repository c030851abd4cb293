/*
 * Answers the game's form-encoded POSTs with JSON replies backed by a SQLite store. The HTTP
 * server passes a request to handle(), which takes the action name out of the path, records the
 * request and then either sends a forced reply or lets dispatch() pick the action's method. Those
 * methods check the form fields, use the store and wrap their result in a common code/data
 * envelope. One mutex guards the recorded requests, the forced replies and the stopping flag, and
 * one condition variable serves both waiting tests and delayed replies.
 */
#include "tools/gameserver/GameServerStandIn.h"
#include "jsontext/JsonText.h"

#include <charconv>
#include <ctime>
#include <optional>

#include <json/json.h>

namespace tools {

namespace {

// Reply codes: 0 is the only one the game treats as success.
constexpr int kCodeOk = 0;
constexpr int kCodeBadRequest = 1;
constexpr int kCodeServerError = 2;

std::string write(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// The envelope's code and the HTTP status are independent: bad() sends code 1 under status 200,
// while storageFailed() sends code 2 under 500.
HttpResponse reply(int code, const Json::Value& data, int status = 200) {
    Json::Value root(Json::objectValue);
    root["code"] = code;
    root["data"] = data;
    HttpResponse r;
    r.status = status;
    r.body = write(root);
    return r;
}

HttpResponse ok(const Json::Value& data = Json::Value(Json::objectValue)) {
    return reply(kCodeOk, data);
}
HttpResponse bad(const char* why) {
    return reply(kCodeBadRequest, why);
}
HttpResponse storageFailed() {
    return reply(kCodeServerError, "storage error", 500);
}

std::optional<Json::Value> parse(const std::string& text) {
    Json::Value value;
    if (!jsontext::parse(text, value)) return std::nullopt;
    return value;
}

// A whole signed decimal number, nothing around it.
std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    // from_chars skips no spaces and takes no "+", and it stops at the first character that does
    // not fit: "12a" ends before "a", so end != last refuses it. A number too big for 64 bits
    // comes back as an error.
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The stored description as the reply data, with the latest push token the player registered.
Json::Value descriptionData(const GameServerStore::Player& player) {
    std::optional<Json::Value> description = parse(player.description);
    if (!description || !description->isObject()) return Json::Value(Json::objectValue);
    if (!player.token.empty()) (*description)["token"] = player.token;
    return *description;
}

} // namespace

// The server's handler captures this, so the server has to be stopped before the members go away.
GameServerStandIn::~GameServerStandIn() {
    stop();
}

bool GameServerStandIn::start(std::uint16_t port, const std::string& sqlitePath) {
    if (running()) return false;
    if (!m_store.open(sqlitePath)) return false;
    {
        std::lock_guard lock(m_mutex);
        // Cleared before the server starts; a flag left over from an earlier stop() would end
        // every forced delay at once.
        m_stopping = false;
    }
    if (!m_server.start(port, [this](const HttpRequest& request) { return handle(request); })) {
        m_store.close();
        return false;
    }
    return true;
}

void GameServerStandIn::stop() {
    {
        // The flag is set under the mutex so that a delayed reply cannot miss it between testing
        // the flag and going to sleep. The store closes last because requests still being handled
        // may use it.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all(); // wakes delayed replies so their threads can be joined
    m_server.stop();
    m_store.close();
}

std::string GameServerStandIn::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

std::vector<GameServerStandIn::Request> GameServerStandIn::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void GameServerStandIn::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// Counts everything recorded since the last clearRequests(), not just new arrivals: with 2 already
// recorded, a count of 2 returns at once and a count of 3 waits for the next. Returns false on
// timeout.
bool GameServerStandIn::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

// Replaces an earlier forced reply for the same action and applies to each matching request until
// clearForcedReplies().
void GameServerStandIn::forceReply(const std::string& action, ForcedReply forced) {
    std::lock_guard lock(m_mutex);
    m_forced[action] = std::move(forced);
}

void GameServerStandIn::clearForcedReplies() {
    std::lock_guard lock(m_mutex);
    m_forced.clear();
}

HttpResponse GameServerStandIn::handle(const HttpRequest& request) {
    const std::string_view path = request.path;
    const std::string_view prefix = kPathPrefix;
    const std::string_view suffix = kPathSuffix;
    // The size test refuses an empty action, and also a path so short that prefix and suffix
    // overlap, for which the length computed below would wrap around.
    if (!path.starts_with(prefix) || !path.ends_with(suffix) ||
        path.size() <= prefix.size() + suffix.size()) {
        return reply(kCodeBadRequest, "unknown action", 404);
    }
    std::string action(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
    if (request.method != "POST") return reply(kCodeBadRequest, "POST only", 405);

    FormBody form(request.body);
    std::optional<ForcedReply> forced;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before it is answered, so waitForRequests() can return while the reply, and any
        // change to the store, is still to come. Requests refused above with 404 or 405 are not
        // recorded; an action unknown to dispatch() is.
        m_requests.push_back({action, request.body, form});
        if (auto it = m_forced.find(action); it != m_forced.end()) forced = it->second;
    }
    m_changed.notify_all();

    if (forced) {
        std::unique_lock lock(m_mutex);
        // Waiting releases the mutex, so other requests go on being recorded; this is also why the
        // forced reply was copied out of the map first. A new request's notify_all() wakes this
        // wait too, but the predicate sends it back to sleep until the delay is over or stop() is
        // called.
        m_changed.wait_for(lock, forced->delay, [this] { return m_stopping; });
        HttpResponse r;
        r.status = forced->status;
        r.body = forced->body;
        return r;
    }
    return dispatch(action, form);
}

HttpResponse GameServerStandIn::dispatch(const std::string& action, const FormBody& form) {
    if (action == "upData") return upData(form);
    if (action == "pkQuest") return pkQuest(form);
    if (action == "pkResult") return pkResult(form);
    if (action == "pkData") return pkData(form);
    if (action == "updToken") return updToken(form);
    return reply(kCodeBadRequest, "unknown action", 404);
}

HttpResponse GameServerStandIn::upData(const FormBody& form) {
    std::string text = form.text("json");
    std::optional<Json::Value> description = parse(text);
    if (!description || !description->isObject()) return bad("json must be a PvP description object");
    const Json::Value& uid = (*description)["uid"];
    if (!uid.isString() || uid.asString().empty()) return bad("description without uid");

    GameServerStore::Player player;
    player.uid = uid.asString();
    // The text is stored as received, not rewritten from the parsed value. The fields below are
    // optional, and one of the wrong type is passed over without refusing the upload.
    player.description = text;
    if (const Json::Value& name = (*description)["name"]; name.isString()) player.name = name.asString();
    if (const Json::Value& level = (*description)["level"]; level.isInt()) player.level = level.asInt();
    if (const Json::Value& token = (*description)["token"]; token.isString()) player.token = token.asString();
    if (!m_store.putDescription(player, now())) return storageFailed();
    return ok();
}

HttpResponse GameServerStandIn::pkQuest(const FormBody& form) {
    std::string uid = form.text("uid");
    if (uid.empty()) return bad("uid missing");
    std::optional<GameServerStore::Player> opponent;
    // A named opponent who is not found gets the empty reply below; only a missing or empty tid
    // leads to matching.
    if (std::optional<std::string> tid = form.get("tid"); tid && !tid->empty()) {
        opponent = m_store.player(*tid);
    } else {
        opponent = m_store.matchOpponent(uid);
    }
    if (!opponent || opponent->description.empty()) return ok(); // nobody to fight: empty data
    return ok(descriptionData(*opponent));
}

HttpResponse GameServerStandIn::pkResult(const FormBody& form) {
    std::string uid = form.text("uid");
    std::string tid = form.text("tid");
    std::optional<std::int64_t> result = parseInteger(form.text("pkresult"));
    if (uid.empty() || tid.empty()) return bad("uid and tid required");
    // Checked before narrowing to int: "3000000000" parses as 64 bits but exceeds 2147483647 and
    // is refused. A missing field reads as "" and fails in parseInteger().
    if (!result || *result < INT32_MIN || *result > INT32_MAX) return bad("pkresult must be an integer");
    int won = static_cast<int>(*result);
    std::optional<std::int64_t> pid = m_store.addResult(uid, tid, won, won > 0 ? kWinScore : 0, now());
    if (!pid) return storageFailed();
    Json::Value data(Json::objectValue);
    data["pid"] = static_cast<Json::Int64>(*pid);
    return ok(data);
}

HttpResponse GameServerStandIn::pkData(const FormBody& form) {
    std::string uid = form.text("uid");
    if (uid.empty()) return bad("uid missing");
    std::int64_t after = 0;
    // Without a pid the fetch starts after 0, but a pid that is present and empty is an error.
    if (std::optional<std::string> pid = form.get("pid")) {
        std::optional<std::int64_t> parsed = parseInteger(*pid);
        if (!parsed) return bad("pid must be an integer");
        after = *parsed;
    }
    // An array even when there are no records, unlike the other actions, whose successful data is
    // an object.
    Json::Value records(Json::arrayValue);
    for (const GameServerStore::Record& r : m_store.recordsFor(uid, after, kMaxRecordsPerFetch)) {
        Json::Value record(Json::objectValue);
        record["pid"] = static_cast<Json::Int64>(r.pid);
        record["pk"] = r.pk;
        record["uid"] = r.otherUid;
        record["name"] = r.otherName;
        record["pkdate"] = static_cast<Json::Int64>(r.pkdate);
        record["pkresult"] = r.pkresult;
        record["score"] = r.score;
        records.append(record);
    }
    return ok(records);
}

HttpResponse GameServerStandIn::updToken(const FormBody& form) {
    std::string uid = form.text("uid");
    std::string token = form.text("token");
    if (uid.empty() || token.empty()) return bad("uid and token required");
    if (!m_store.putToken(uid, token, now())) return storageFailed();
    return ok();
}

} // namespace tools
