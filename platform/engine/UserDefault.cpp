/*
 * Keeps typed settings in an in-memory map and mirrors them to one JSON file. The current store
 * sits in a function-local static and is made on first use; its constructor parses the file into
 * the map, or tries to move an unreadable file aside and starts empty. Getters and setters then
 * work on the map alone, and a real change raises a dirty flag. flush turns the map into JSON text
 * and lowers the flag only once the file is written, so the next flush retries a failed write.
 */
#include "engine/UserDefault.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <json/json.h>

#include "engine/AndroidLog.h"
#include "engine/FileUtils.h"
#include "jsontext/JsonText.h"

namespace engine {

namespace {

// Flushes what is pending when the process exits normally; resetForPath swaps the store out without that.
struct Holder {
    std::unique_ptr<UserDefault> store;
    ~Holder() {
        if (store) store->flush();
    }
};

// Counts for the whole process, so it lives outside the stores. The atomic has a trivial
// destructor, so a flush made from ~Holder during exit can still add to it.
std::atomic<int>& failedFlushes() {
    static std::atomic<int> count{0};
    return count;
}

Holder& holder() {
    static Holder h;
    return h;
}

Json::Value toJson(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Bool:
        return Json::Value(v.asBool());
    case Value::Type::Int:
        return Json::Value(v.asInt());
    case Value::Type::Unsigned:
        return Json::Value(v.asUnsignedInt());
    // Widening a float to double is exact, so asFloat narrows it back to the same number after a
    // reload.
    case Value::Type::Float:
    case Value::Type::Double:
        return Json::Value(v.asDouble());
    case Value::Type::String:
        return Json::Value(v.asString());
    default:
        return Json::Value();
    }
}

// The store only ever writes scalars; anything else in the file (a hand edit) is ignored.
Value fromJson(const Json::Value& j) {
    switch (j.type()) {
    case Json::booleanValue:
        return Value(j.asBool());
    case Json::intValue:
    case Json::uintValue:
        // The first type that fits wins: 5 becomes Int, 3000000000 Unsigned and 5000000000 Double.
        // The order matters, since 5 would pass isUInt as well.
        if (j.isInt()) return Value(j.asInt());
        if (j.isUInt()) return Value(j.asUInt());
        return Value(j.asDouble());
    case Json::realValue:
        return Value(j.asDouble());
    case Json::stringValue:
        return Value(j.asString());
    default:
        return Value();
    }
}

// Parses the file's text into `out`; false when it is not a JSON object.
bool parseStore(const std::string& text, ValueMap& out) {
    jsontext::Rules rules;
    // Pairs with useSpecialFloats in flush: a stored NaN or infinity must be readable again, or
    // the whole file would count as damaged.
    rules.allowSpecialFloats = true;
    rules.rejectTrailingText = true;
    Json::Value root;
    if (!jsontext::parse(text, root, rules) || !root.isObject()) return false;
    for (auto it = root.begin(); it != root.end(); ++it) {
        Value v = fromJson(*it);
        if (!v.isNull()) out.insert_or_assign(it.name(), std::move(v));
    }
    return true;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    Holder& h = holder();
    if (!h.store)
        h.store = std::make_unique<UserDefault>(FileUtils::getInstance()->getWritablePath() + kFileName);
    return h.store.get();
}

// The new store is loaded before the old one is dropped. Pointers from an earlier getInstance
// dangle afterwards.
void UserDefault::resetForPath(const std::string& path) {
    holder().store = std::make_unique<UserDefault>(path);
}

void UserDefault::destroyInstance() {
    Holder& h = holder();
    if (h.store) h.store->flush();
    h.store.reset();
}

UserDefault::UserDefault(std::string path) : m_path(std::move(path)) {
    // Absolute, so the file is never looked up among the resources.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(m_path, ec);
    if (!ec) m_path = absolute.string();
    load();
}

void UserDefault::load() {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(m_path)) return;
    std::string text = files->getStringFromFile(m_path);
    if (parseStore(text, m_values)) return;

    m_values.clear();
    // Each damaged store is kept, not only the last: an earlier one may hold more of the player's settings.
    const std::string aside = FileUtils::damagedCopyPathFor(m_path);
    // Moving the file away keeps the next flush from overwriting it. m_dirty stays false, so an
    // empty store that nobody changes writes nothing.
    if (std::rename(m_path.c_str(), aside.c_str()) == 0)
        androidLog(ANDROID_LOG_WARN, "UserDefault", "damaged store set aside as %s", aside.c_str());
    else
        androidLog(ANDROID_LOG_WARN, "UserDefault", "damaged store %s could not be set aside",
                   m_path.c_str());
}

// The pointer aims into m_values and holds until that key is deleted or the store is replaced.
const Value* UserDefault::find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

const Value& UserDefault::getValueForKey(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value::Null;
}

bool UserDefault::getBoolForKey(std::string_view key, bool defaultValue) const {
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(std::string_view key, int defaultValue) const {
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(std::string_view key, double defaultValue) const {
    const Value* v = find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(std::string_view key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

// Writing back an equal value leaves m_dirty alone, so it causes no file write. Equality includes
// the type: Int 1 over Double 1.0 counts as a change. NaN never equals itself, so setting it marks
// the store dirty each time.
void UserDefault::set(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    m_dirty = true;
}

void UserDefault::deleteValueForKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

bool UserDefault::flush() {
    if (!m_dirty) return true;
    // Made an object explicitly: an empty store must be written as {}, because a default
    // Json::Value is null and parseStore would reject it.
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : m_values)
        root[key] = toJson(value);

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["useSpecialFloats"] = true;
    // Seventeen significant digits are enough to restore a finite double exactly; with fifteen,
    // the sum 0.1 + 0.2 would come back as 0.3.
    builder["precision"] = 17;
    std::string text = Json::writeString(builder, root);
    text.push_back('\n');

    int error = 0;
    if (!FileUtils::writeStringToFile(text, m_path, error)) {
        failedFlushes().fetch_add(1, std::memory_order_relaxed);
        androidLog(ANDROID_LOG_WARN, "UserDefault", "could not write %s: %s", m_path.c_str(),
                   std::strerror(error));
        return false;
    }
    m_dirty = false;
    return true;
}

int UserDefault::getFailedFlushCount() {
    return failedFlushes().load(std::memory_order_relaxed);
}

} // namespace engine
