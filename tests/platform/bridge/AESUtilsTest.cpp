#include "bridge/AESUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using bridge::AESUtils;

namespace {

const std::string kKey = "QuorlindDevKey16";

TEST(AESUtils, RoundTripsAsciiChineseEmptyAndBinaryTexts) {
    const std::string texts[] = {
        "{\"gold\":1000,\"name\":\"Player\"}",
        "抵制不良游戏，拒绝盗版游戏。开始游戏",
        "",
        std::string("a\0b\xff\x01", 5),
    };
    for (const std::string& text : texts) {
        const std::string sealed = AESUtils::encrypt(kKey, text);
        ASSERT_FALSE(sealed.empty());
        EXPECT_EQ(
            sealed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
        EXPECT_EQ(AESUtils::decrypt(kKey, sealed), text);
    }
}

TEST(AESUtils, EachEncryptionUsesAFreshNonce) {
    const std::string a = AESUtils::encrypt(kKey, "same text");
    const std::string b = AESUtils::encrypt(kKey, "same text");
    EXPECT_NE(a, b);
    EXPECT_EQ(AESUtils::decrypt(kKey, a), AESUtils::decrypt(kKey, b));
}

TEST(AESUtils, OneMegabyteTextRoundTripsQuickly) {
    std::string text;
    text.reserve(1 << 20);
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "{\"id\":" + std::to_string(i) + ",\"武功\":\"拳\"},";
    text.resize(1 << 20);

    const auto start = std::chrono::steady_clock::now();
    const std::string sealed = AESUtils::encrypt(kKey, text);
    const std::string plain = AESUtils::decrypt(kKey, sealed);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(sealed.size(), (12 + text.size() + 16 + 2) / 3 * 4);
    EXPECT_TRUE(plain == text);
    // A boot reads a few such files; even an unoptimised build stays far below this.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 500);
}

TEST(AESUtils, AnythingButTheIntactTextUnderItsKeyDeciphersToEmpty) {
    const std::string plain = "{\"level\":7,\"hp\":1200}";
    const std::string sealed = AESUtils::encrypt(kKey, plain);
    ASSERT_EQ(AESUtils::decrypt(kKey, sealed), plain);

    EXPECT_EQ(AESUtils::decrypt("QuorlindDevKey17", sealed), "");
    EXPECT_EQ(AESUtils::decrypt("short", sealed), "");
    // Every single-character change anywhere, nonce, text and tag, padding included.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        std::string damaged = sealed;
        damaged[i] = damaged[i] == 'A' ? 'B' : 'A';
        EXPECT_EQ(AESUtils::decrypt(kKey, damaged), "") << "changed at " << i;
    }
    // Truncated by a whole quad (still valid Base64) and by one character.
    EXPECT_EQ(AESUtils::decrypt(kKey, sealed.substr(0, sealed.size() - 4)), "");
    EXPECT_EQ(AESUtils::decrypt(kKey, sealed.substr(0, sealed.size() - 1)), "");
    EXPECT_EQ(AESUtils::decrypt(kKey, sealed.substr(0, 16)), "");
    EXPECT_EQ(AESUtils::decrypt(kKey, ""), "");
    EXPECT_EQ(AESUtils::decrypt(kKey, "not base64 at all!"), "");
    EXPECT_EQ(AESUtils::decrypt(kKey, plain), "");
    // An editor's trailing line break is not damage.
    EXPECT_EQ(AESUtils::decrypt(kKey, sealed + "\n"), plain);
}

// The Base64 text is decoded sixteen characters at a time where it is long enough: every length around those
// runs, every byte value, and a character from outside the alphabet anywhere in it.
TEST(AESUtils, EveryLengthRoundTripsAndAStrayCharacterAnywhereFails) {
    std::string text;
    for (int length = 0; length <= 160; ++length) {
        const std::string sealed = AESUtils::encrypt(kKey, text);
        ASSERT_EQ(AESUtils::decrypt(kKey, sealed), text) << "length " << length;
        text += static_cast<char>(length * 97 + 13);
    }
    const std::string sealed = AESUtils::encrypt(kKey, text);
    const char strays[] = {'-', '_', '*', ' ', '=', '@', '[', '`', '{', ':', '\0', '\x80', '\xff'};
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        std::string damaged = sealed;
        damaged[i] = strays[i % std::size(strays)];
        EXPECT_EQ(AESUtils::decrypt(kKey, damaged), "") << "stray character at " << i;
    }
}

TEST(AESUtils, AKeyThatIsNotSixteenBytesEnciphersNothing) {
    EXPECT_EQ(AESUtils::encrypt("", "text"), "");
    EXPECT_EQ(AESUtils::encrypt("fifteen-chars!!", "text"), "");
    EXPECT_EQ(AESUtils::encrypt("seventeen-chars!!", "text"), "");
}

} // namespace

namespace {

// The stepped encoder reads sixteen bytes for each twelve it encodes and hands the rest to the plain loop: every
// length around those steps, and a few large texts, must give the plain loop's text.
TEST(AESUtils, SteppedBase64MatchesThePlainEncoderAtEveryLength) {
    std::mt19937 random(7);
    std::vector<std::size_t> sizes(201);
    std::iota(sizes.begin(), sizes.end(), std::size_t{0});
    sizes.insert(sizes.end(), {4095, 4096, 65536 + 7, 300001});
    for (const std::size_t size : sizes) {
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        const std::string text = AESUtils::base64(data);
        ASSERT_EQ(text, AESUtils::base64Plain(data)) << size;
        ASSERT_EQ(text.size(), (size + 2) / 3 * 4);
    }
    EXPECT_EQ(AESUtils::base64("any carnal pleasure."), "YW55IGNhcm5hbCBwbGVhc3VyZS4=");
}

} // namespace
