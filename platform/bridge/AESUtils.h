#pragma once
// The cipher of every enciphered file the game keeps or ships (configuration documents, skeleton files, the
// save document): AES-128-GCM under the 16-character file key, a fresh random 12-byte nonce per text, and the
// text form Base64(nonce || ciphertext || tag). The tools that encipher fixtures go through these same two
// functions, so one routine produces and reads every enciphered file.
#include <string>
#include <string_view>

namespace bridge {

class AESUtils {
public:
    static constexpr std::size_t kKeyLength = 16;
    static constexpr std::size_t kNonceLength = 12;
    static constexpr std::size_t kTagLength = 16;

    // The enciphered text form of `text`; "" when the key is not 16 bytes long or the cipher fails.
    static std::string encrypt(std::string_view key, std::string_view text);
    // The plain text; "" for a wrong key, a text that is not our Base64, a truncated or damaged text (the tag
    // authenticates every byte). A trailing line break, as an editor may add, is ignored.
    static std::string decrypt(std::string_view key, std::string_view text);

    // The Base64 form encrypt gives the sealed bytes (sixteen characters a step where the processor allows),
    // and the same form by the plain quad-by-quad loop alone: the two always agree.
    static std::string base64(std::string_view data);
    static std::string base64Plain(std::string_view data);
};

} // namespace bridge
