#pragma once
// The device id the Java layer answers for "getImei": an id of this app's install, never a hardware id. It is
// made once from the system's entropy (32 lowercase hex characters) and kept in the writable directory, so
// the player's uid stays the same from run to run and goes away with the app's data.
#include <cstddef>
#include <string>

namespace bridge {

class DeviceId {
public:
    static constexpr const char* kFileName = "appDeviceId.txt";
    static constexpr std::size_t kLength = 32;

    // The id stored in `writableDirectory`, made and stored first when there is none (or the file does not
    // hold a valid id). When the file cannot be written the new id is still returned, for this run only.
    // "" when no directory is given or no entropy is available.
    static std::string loadOrCreate(const std::string& writableDirectory);

    // The path of the id file inside `writableDirectory` (with or without a trailing separator).
    static std::string pathIn(const std::string& writableDirectory);

    static bool isValid(const std::string& id);
};

} // namespace bridge
