/*
 * Gives an install one lasting random id. loadOrCreate reads the id file, drops line breaks at its
 * end and returns the text if isValid accepts it. Otherwise newId makes a fresh id, which replaces
 * the file's content and is returned whether or not the write succeeds.
 */
#include "bridge/DeviceId.h"

#include <openssl/rand.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bridge {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Temporary file, flush to disk, rename: a crash leaves the old id or the new one, never half of one.
bool writeFileAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The call stands left of && ok so that it runs even after an earlier failure; with ok first,
    // a failed write would skip fclose and leak the handle.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

std::string newId() {
    unsigned char random[DeviceId::kLength / 2];
    if (RAND_bytes(random, sizeof random) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(DeviceId::kLength);
    // High half first: 0xa7 becomes 'a' then '7', so 16 random bytes fill the 32 characters.
    for (unsigned char byte : random) {
        id.push_back(kHex[byte >> 4]);
        id.push_back(kHex[byte & 15]);
    }
    return id;
}

} // namespace

std::string DeviceId::pathIn(const std::string& writableDirectory) {
    if (writableDirectory.empty()) return {};
    std::string path = writableDirectory;
    if (path.back() != '/') path.push_back('/');
    return path + kFileName;
}

bool DeviceId::isValid(const std::string& id) {
    if (id.size() != kLength) return false;
    for (char c : id) {
        // Upper-case hex is refused, so loadOrCreate replaces a stored id that contains it.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string DeviceId::loadOrCreate(const std::string& writableDirectory) {
    const std::string path = pathIn(writableDirectory);
    if (path.empty()) return {};
    std::string stored = readFile(path);
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r'))
        stored.pop_back();
    if (isValid(stored)) return stored;
    std::string id = newId();
    if (!id.empty()) writeFileAtomically(path, id);
    return id;
}

} // namespace bridge
