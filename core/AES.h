#pragma once
// The enciphered text store beneath the JSON file store: whole files enciphered with the file key through the
// Java layer's cipher class.
#include <string>

namespace GM {

class AES {
public:
    // The deciphered content of the file at `path` ("" when it is missing or does not decipher).
    static std::string getString(const std::string& path);
    // Enciphers `text` and replaces the file at `path` with it. The old content stays whole until the new
    // content is complete on disk, and nothing is written when enciphering fails. False when nothing was
    // written.
    static bool setString(const std::string& text, const std::string& path);
    // The same, saying why nothing was written: `error` gets the file store's errno, or stays 0 when the
    // cipher failed.
    static bool setString(const std::string& text, const std::string& path, int& error);
    // The 16-character file key, built once from the settings' table of character codes.
    static std::string getKeyString();
};

} // namespace GM
