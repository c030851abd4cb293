#include "bridge/AESUtils.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace bridge {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xff;

constexpr std::array<uint8_t, 256> makeDecodeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table)
        v = kInvalid;
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<uint8_t, 256> kDecode = makeDecodeTable();

// Each 12 bits of input give two output characters: one look in a table of character pairs.
constexpr std::array<std::array<char, 2>, 4096> makePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return table;
}
constexpr std::array<std::array<char, 2>, 4096> kPairs = makePairTable();

#if defined(__x86_64__)
bool hasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// One quad for each three bytes, from `i` on, into `o`; the last one or two bytes padded.
void encodeQuads(const uint8_t* data, std::size_t size, std::size_t i, char* o) {
    for (; i + 3 <= size; i += 3, o += 4) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        std::memcpy(o, kPairs[v >> 12].data(), 2);
        std::memcpy(o + 2, kPairs[v & 4095].data(), 2);
    }
    if (std::size_t rest = size - i) {
        uint32_t v = uint32_t{data[i]} << 16;
        if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
}

#if defined(__x86_64__)
// Twelve bytes into sixteen characters at a time, `runs` times; each run reads sixteen bytes (the caller
// leaves four more readable past the last run's twelve).
__attribute__((target("ssse3"))) void encodeRuns(const uint8_t* in, char* o, std::size_t runs) {
    // Each three bytes a, b, c into a 32-bit lane as b, a, c, b: the four 6-bit fields then sit at fixed
    // places in the lane's two 16-bit halves.
    const __m128i order = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // The distance from a 6-bit value to its character, by the value's range (see the class of each below).
    const __m128i offsets =
        _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                      '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    for (; runs > 0; --runs, in += 12, o += 16) {
        const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), order);
        // The first and third fields down to the bottom of their bytes by a high multiply, the second and
        // fourth up by a low one.
        const __m128i high =
            _mm_mulhi_epu16(_mm_and_si128(bytes, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
        const __m128i low =
            _mm_mullo_epi16(_mm_and_si128(bytes, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
        const __m128i v = _mm_or_si128(high, low);
        // Class: 0 for 26..51, 1..10 for the digits, 11 and 12 for '+' and '/', 13 for the capitals.
        const __m128i capital = _mm_cmpgt_epi8(_mm_set1_epi8(26), v);
        const __m128i kind =
            _mm_or_si128(_mm_subs_epu8(v, _mm_set1_epi8(51)), _mm_and_si128(capital, _mm_set1_epi8(13)));
        const __m128i text = _mm_add_epi8(v, _mm_shuffle_epi8(offsets, kind));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), text);
    }
}
#endif

std::string base64Encode(const uint8_t* data, std::size_t size, bool vectorised) {
    std::string out;
    out.resize((size + 2) / 3 * 4);
    char* o = out.data();
    std::size_t i = 0;
#if defined(__x86_64__)
    if (vectorised && size >= 16 && hasSsse3()) {
        const std::size_t runs = (size - 4) / 12;
        encodeRuns(data, o, runs);
        i = runs * 12;
        o += runs * 16;
    }
#else
    (void)vectorised;
#endif
    encodeQuads(data, size, i, o);
    return out;
}

#if defined(__x86_64__)
// Sixteen characters into twelve bytes at a time, while at least `blocks` runs of sixteen remain; the output
// gets sixteen bytes written for each twelve (the caller leaves room). False when a character is not of the
// alphabet, with `in` and `o` at the start of the run that holds it.
__attribute__((target("ssse3"))) bool decodeRuns(const uint8_t*& in, uint8_t*& o, std::size_t runs) {
    const auto between = [](__m128i c, char first, char last) {
        return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(c, _mm_set1_epi8(static_cast<char>(last + 1))));
    };
    // Byte order of the three bytes of each four characters, most significant first.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    for (; runs > 0; --runs, in += 16, o += 12) {
        // Bytes from 0x80 up compare as negative: they fall in no range and fail the check.
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i upper = between(c, 'A', 'Z'), lower = between(c, 'a', 'z'),
                      digit = between(c, '0', '9');
        const __m128i plus = _mm_cmpeq_epi8(c, _mm_set1_epi8('+')),
                      slash = _mm_cmpeq_epi8(c, _mm_set1_epi8('/'));
        const __m128i valid =
            _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
        if (_mm_movemask_epi8(valid) != 0xffff) return false;
        // Each character plus the distance from its range to its place in the alphabet.
        const __m128i shift =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8(-'A')),
                                      _mm_and_si128(lower, _mm_set1_epi8(26 - 'a'))),
                         _mm_or_si128(_mm_and_si128(digit, _mm_set1_epi8(52 - '0')),
                                      _mm_or_si128(_mm_and_si128(plus, _mm_set1_epi8(62 - '+')),
                                                   _mm_and_si128(slash, _mm_set1_epi8(63 - '/')))));
        const __m128i v = _mm_add_epi8(c, shift);
        // Pairs of 6-bit values into 12 bits, pairs of those into 24, then the bytes in order.
        const __m128i pairs =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi16(0x00ff)), 6), _mm_srli_epi16(v, 8));
        const __m128i quads = _mm_or_si128(
            _mm_slli_epi32(_mm_and_si128(pairs, _mm_set1_epi32(0x0000ffff)), 12), _mm_srli_epi32(pairs, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(quads, order));
    }
    return true;
}

#endif

// Strict decoding: whole quads, padding only at the end, no other characters, and the bits the padding leaves
// over must be zero (so no two texts decode to the same bytes). False on any fault.
bool base64Decode(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(text.size() / 4 * 3 - padding);
    if (text.empty()) return true;
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    // Every quad but the last is whole: four table looks, one check (an invalid character has the top bit).
    const std::size_t quads = text.size() / 4;
    std::size_t q = 0;
#if defined(__x86_64__)
    // Runs of four quads, each written as sixteen bytes: at least one more whole quad must follow the last
    // run (the final quad is decoded below), so the four bytes past a run's twelve are still the output's.
    if (quads > 5 && hasSsse3()) {
        const std::size_t runs = (quads - 2) / 4;
        const uint8_t* start = in;
        decodeRuns(in, o, runs); // on a bad character the quads below find it and fail
        q = static_cast<std::size_t>(in - start) / 4;
    }
#endif
    for (; q + 1 < quads; ++q, in += 4, o += 3) {
        const uint32_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        if ((a | b | c | d) & 0x80) return false;
        const uint32_t v = (a << 18) | (b << 12) | (c << 6) | d;
        o[0] = static_cast<uint8_t>(v >> 16);
        o[1] = static_cast<uint8_t>(v >> 8);
        o[2] = static_cast<uint8_t>(v);
    }
    const std::size_t used = 4 - padding;
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        uint8_t d = 0;
        if (k < used) {
            d = kDecode[in[k]];
            if (d == kInvalid) return false;
        }
        v = (v << 6) | d;
    }
    if ((padding == 1 && (v & 0xff) != 0) || (padding == 2 && (v & 0xffff) != 0)) return false;
    *o++ = static_cast<uint8_t>(v >> 16);
    if (used > 2) *o++ = static_cast<uint8_t>((v >> 8) & 0xff);
    if (used > 3) *o++ = static_cast<uint8_t>(v & 0xff);
    return true;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// EVP takes int lengths: feed very long texts in pieces.
constexpr std::size_t kPiece = std::size_t{1} << 30;

template <typename Update>
bool feed(Update update, EVP_CIPHER_CTX* ctx, const uint8_t* in, std::size_t size, uint8_t* out) {
    std::size_t done = 0;
    while (done < size) {
        const int piece = static_cast<int>(std::min(kPiece, size - done));
        int written = 0;
        if (update(ctx, out + done, &written, in + done, piece) != 1 || written != piece) return false;
        done += static_cast<std::size_t>(piece);
    }
    return true;
}

const uint8_t* bytes(std::string_view s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

} // namespace

std::string AESUtils::encrypt(std::string_view key, std::string_view text) {
    if (key.size() != kKeyLength) return {};
    // nonce || ciphertext || tag, built in place and then encoded.
    // Every byte is written below: no need to clear the buffer first.
    const std::size_t sealedSize = kNonceLength + text.size() + kTagLength;
    const std::unique_ptr<uint8_t[]> sealed(new uint8_t[sealedSize]);
    uint8_t* nonce = sealed.get();
    uint8_t* cipherText = nonce + kNonceLength;
    uint8_t* tag = cipherText + text.size();
    if (RAND_bytes(nonce, static_cast<int>(kNonceLength)) != 1) return {};

    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, bytes(key), nonce) != 1) return {};
    if (!feed(EVP_EncryptUpdate, ctx.get(), bytes(text), text.size(), cipherText)) return {};
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), tag, &finalLength) != 1 || finalLength != 0) return {};
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagLength), tag) != 1)
        return {};
    return base64Encode(sealed.get(), sealedSize, true);
}

std::string AESUtils::base64(std::string_view data) {
    return base64Encode(bytes(data), data.size(), true);
}

std::string AESUtils::base64Plain(std::string_view data) {
    return base64Encode(bytes(data), data.size(), false);
}

std::string AESUtils::decrypt(std::string_view key, std::string_view text) {
    if (key.size() != kKeyLength) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    std::string sealed;
    if (!base64Decode(text, sealed) || sealed.size() < kNonceLength + kTagLength) return {};

    const uint8_t* nonce = reinterpret_cast<const uint8_t*>(sealed.data());
    const uint8_t* cipherText = nonce + kNonceLength;
    const std::size_t size = sealed.size() - kNonceLength - kTagLength;
    uint8_t* tag = reinterpret_cast<uint8_t*>(sealed.data()) + kNonceLength + size;

    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, bytes(key), nonce) != 1) return {};
    // Room past the end: the JSON readers of deciphered documents scan in 64-byte steps and would otherwise
    // copy a large text into a padded buffer of their own first.
    constexpr std::size_t kReadAhead = 64;
    std::string plain;
    plain.reserve(size + kReadAhead);
    plain.resize(size);
    if (!feed(EVP_DecryptUpdate, ctx.get(), cipherText, size, reinterpret_cast<uint8_t*>(plain.data())))
        return {};
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagLength), tag) != 1)
        return {};
    int finalLength = 0;
    // The tag check: a wrong key or any changed byte fails here, and nothing of the text is given out.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<uint8_t*>(plain.data()) + size, &finalLength) != 1) {
        return {};
    }
    return plain;
}

} // namespace bridge
