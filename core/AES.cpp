#include "core/AES.h"

#include "bridge/AESUtils.h"
#include "bridge/Settings.h"
#include "engine/FileUtils.h"

namespace GM {

std::string AES::getKeyString() {
    // Built once per process from the settings' table of character codes; never logged.
    static const std::string key = bridge::Settings::current().cipherKey();
    return key;
}

std::string AES::getString(const std::string& path) {
    const std::string key = getKeyString();
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return {};
    return bridge::AESUtils::decrypt(key, text);
}

bool AES::setString(const std::string& text, const std::string& path) {
    int error = 0;
    return setString(text, path, error);
}

bool AES::setString(const std::string& text, const std::string& path, int& error) {
    const std::string enciphered = bridge::AESUtils::encrypt(getKeyString(), text);
    // A failed cipher answers "": writing that would replace a good file with an empty one.
    if (enciphered.empty() && !text.empty()) return false;
    return engine::FileUtils::writeStringToFile(enciphered, path, error);
}

} // namespace GM
