#include "core/CompactJsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <json/writer.h>

namespace GM {

void CompactJsonWriter::write(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        raw("null");
        break;
    case Json::intValue:
        number(static_cast<int64_t>(value.asLargestInt()));
        break;
    case Json::uintValue:
        number(static_cast<uint64_t>(value.asLargestUInt()));
        break;
    case Json::realValue:
        real(value.asDouble());
        break;
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (value.getString(&begin, &end))
            text(std::string_view(begin, static_cast<std::size_t>(end - begin)));
        else
            raw("\"\"");
        break;
    }
    case Json::booleanValue:
        boolean(value.asBool());
        break;
    case Json::arrayValue: {
        raw('[');
        // Arrays may be sparse (an element set past the end): the missing ones are written as null.
        Json::ArrayIndex next = 0;
        for (auto it = value.begin(); it != value.end(); ++it) {
            for (const Json::ArrayIndex index = it.index(); next < index; ++next)
                raw(next == 0 ? std::string_view("null") : std::string_view(",null"));
            if (next++ > 0) raw(',');
            write(*it);
        }
        raw(']');
        break;
    }
    case Json::objectValue:
        write(value, {});
        break;
    }
}

void CompactJsonWriter::write(const Json::Value& doc, std::span<const MemberText> byOwner) {
    if (!doc.isObject()) {
        write(doc);
        return;
    }
    raw('{');
    bool first = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!first) raw(',');
        first = false;
        const char* end = nullptr;
        const char* name = it.memberName(&end);
        const std::string_view key(name, static_cast<std::size_t>(end - name));
        text(key);
        raw(':');
        const auto owner = std::find_if(byOwner.begin(), byOwner.end(),
                                        [key](const MemberText& member) { return member.key == key; });
        if (owner != byOwner.end())
            owner->write(*this);
        else
            write(*it);
    }
    raw('}');
}

void CompactJsonWriter::grow(std::size_t n) {
    m_out.resize(std::max(m_out.size() * 2, m_used + n));
}

void CompactJsonWriter::number(int64_t n) {
    char* at = room(24);
    m_used += static_cast<std::size_t>(std::to_chars(at, at + 24, n).ptr - at);
}

void CompactJsonWriter::number(uint64_t n) {
    char* at = room(24);
    m_used += static_cast<std::size_t>(std::to_chars(at, at + 24, n).ptr - at);
}

// The library's form of a real: 17 significant digits as "%.17g" writes them, ".0" added when that shows no
// fraction or exponent (so it reads back as a real), and its stand-ins for values JSON lacks.
void CompactJsonWriter::real(double v) {
    if (!std::isfinite(v)) {
        raw(std::isnan(v) ? "null" : v < 0 ? "-1e+9999" : "1e+9999");
        return;
    }
    // A whole number below 10^15 has all its digits among the 17: "%.17g" writes it as an integer. (-0.0
    // takes the general path for its sign.)
    if (std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
        number(static_cast<int64_t>(v));
        raw(".0");
        return;
    }
    char* at = room(40);
    const auto done = std::to_chars(at, at + 40, v, std::chars_format::general, 17);
    const std::string_view digits(at, static_cast<std::size_t>(done.ptr - at));
    m_used += digits.size();
    if (digits.find_first_of(".e") == std::string_view::npos) raw(".0");
}

// Plain printable ASCII is written as it is; a text with anything to escape (quotes, backslashes, control
// characters, non-ASCII, which the library writes as escaped code points) goes through the library itself.
void CompactJsonWriter::text(std::string_view s) {
    const std::size_t n = s.size();
    char* at = room(n + 2);
    // Copied while checked; a text that needs escapes is written again over the copy.
    at[0] = '"';
    std::memcpy(at + 1, s.data(), n);
    at[n + 1] = '"';
    if (needsEscape(s)) {
        escaped(s);
        return;
    }
    m_used += n + 2;
}

namespace {

constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return table;
}();

} // namespace

bool CompactJsonWriter::needsEscape(std::string_view s) {
    const char* p = s.data();
    const std::size_t n = s.size();
#if defined(__SSE2__)
    if (n >= 16) {
        // Sixteen bytes a step, the last step overlapping the one before. As signed bytes, everything from
        // 0x80 up is below 0x20 too.
        const auto bad = [](const char* at) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            return _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(c, _mm_set1_epi8(0x20)),
                                                  _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('"')),
                                                               _mm_cmpeq_epi8(c, _mm_set1_epi8('\\'))))) != 0;
        };
        for (std::size_t i = 0; i + 16 < n; i += 16)
            if (bad(p + i)) return true;
        return bad(p + n - 16);
    }
#endif
    // Short texts (most keys): no early exit, one test at the end.
    bool any = false;
    for (std::size_t i = 0; i < n; ++i)
        any |= kNeedsEscape[static_cast<unsigned char>(p[i])];
    return any;
}

void CompactJsonWriter::escaped(std::string_view s) {
    static const Json::StreamWriterBuilder builder = [] {
        Json::StreamWriterBuilder b;
        b["indentation"] = "";
        return b;
    }();
    raw(Json::writeString(builder, Json::Value(s.data(), s.data() + s.size())));
}

} // namespace GM
