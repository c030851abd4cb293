// The enciphered file store's decipher-and-parse. The first byte picks what the rest is: the stored file's
// bytes as they stand (a damaged or forged file), or a text the store enciphers first (a document of any
// shape that deciphers).
#include <fstream>

#include "FuzzInput.h"
#include "GameFuzz.h"
#include "core/AES.h"
#include "engine/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::bootedProfile();
    fuzz::EndOfFrame endOfFrame;
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "fuzzDocument.json";
    const std::string_view rest = fuzz::text(data + 1, size - 1);
    if (data[0] & 1) {
        GM::AES::setString(std::string(rest), path);
    } else {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(rest.data(), std::streamsize(rest.size()));
    }
    Json::Value doc(Json::objectValue);
    if (!GM::GameManager::sharedManager()->loadJsonDataFromFile("fuzzDocument.json", &doc) &&
        !doc.isObject()) {
        fuzz::fail("a file that does not read changed the document");
    }
    return 0;
}
