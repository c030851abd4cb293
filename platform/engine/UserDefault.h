#pragma once

#include <string>
#include <string_view>

#include "engine/Value.h"

namespace engine {

// The persistent key-value store: settings and small counters that outlive the process.
//
// One JSON object in "UserDefault.json" in the writable directory, read once when the store is first used.
// Changes live in memory until flush(), which replaces the file atomically, so a crash loses at most the
// unflushed changes and never the last flushed state. A file that does not parse is set aside as
// "UserDefault.json.damaged" (a later one as "UserDefault.json.damaged.2" and so on, see
// FileUtils::damagedCopyPathFor) and the store starts empty. Each value keeps its type across runs (an int stays
// an int, a double a double, a bool a bool); a getter of another type converts as engine::Value does.
// Pending changes are also flushed when the process exits normally. Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Tests and the host: drop the current store WITHOUT flushing (as if the process had died) and load a
    // fresh one from `path`.
    static void resetForPath(const std::string& path);
    // Flush and drop the store; the next getInstance loads from the writable directory again.
    static void destroyInstance();

    static constexpr const char* kFileName = "UserDefault.json";
    static constexpr const char* kDamagedSuffix = ".damaged";

    explicit UserDefault(std::string path);
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(std::string_view key) const { return getBoolForKey(key, false); }
    bool getBoolForKey(std::string_view key, bool defaultValue) const;
    int getIntegerForKey(std::string_view key) const { return getIntegerForKey(key, 0); }
    int getIntegerForKey(std::string_view key, int defaultValue) const;
    float getFloatForKey(std::string_view key) const { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(std::string_view key, float defaultValue) const;
    double getDoubleForKey(std::string_view key) const { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(std::string_view key, double defaultValue) const;
    std::string getStringForKey(std::string_view key) const { return getStringForKey(key, std::string()); }
    std::string getStringForKey(std::string_view key, const std::string& defaultValue) const;

    void setBoolForKey(std::string_view key, bool value) { set(key, Value(value)); }
    void setIntegerForKey(std::string_view key, int value) { set(key, Value(value)); }
    void setFloatForKey(std::string_view key, float value) { set(key, Value(value)); }
    void setDoubleForKey(std::string_view key, double value) { set(key, Value(value)); }
    void setStringForKey(std::string_view key, const std::string& value) { set(key, Value(value)); }

    bool hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    // The stored value with its type, or null.
    const Value& getValueForKey(std::string_view key) const;
    void deleteValueForKey(std::string_view key);

    // Writes the store when it changed since the last successful flush. False when the write failed (the
    // changes stay pending for the next flush).
    bool flush();
    // Flushes that failed since the process started, in any store (the host's summary counts them).
    static int getFailedFlushCount();

    const std::string& getFilePath() const { return m_path; }

private:
    void set(std::string_view key, Value value);
    const Value* find(std::string_view key) const;
    void load();

    std::string m_path;
    ValueMap m_values;
    bool m_dirty = false;
};

} // namespace engine
