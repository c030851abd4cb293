/*
 * Splits form-encoded text into an ordered list of decoded pairs, and encodes single strings the
 * other way. Splitting comes before decoding, so an escaped "&" or "=" (%26, %3D) stays inside its
 * key or value instead of ending it.
 */
#include "tools/gameserver/FormBody.h"

namespace tools {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

FormBody::FormBody(std::string_view body) {
    while (!body.empty()) {
        std::size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        // Empty pieces are dropped and a key without "=" gets an empty value: "a=1&&b" gives ("a",
        // "1") and ("b", "").
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        m_fields.emplace_back(decode(key), decode(value));
    }
}

std::optional<std::string> FormBody::get(std::string_view key) const {
    for (const auto& [k, v] : m_fields) {
        if (k == key) return v;
    }
    return std::nullopt;
}

std::string FormBody::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The bound i + 2 < size keeps a cut-off escape: a final "%4" is copied as it stands,
        // while "%41" becomes 4 * 16 + 1 = 65, "A".
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormBody::encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, because a negative char shifted right would index before kHex; byte 0xE9 gives
        // 14 and 9, so "%E9".
        auto u = static_cast<unsigned char>(c);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '*';
        if (plain) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

} // namespace tools
