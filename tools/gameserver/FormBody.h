#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

// An application/x-www-form-urlencoded body: key=value pairs joined by "&", "+" for a space and %XX for
// any other byte. A "%" that is not followed by two hex digits is kept as it stands, so a client that
// forgot to escape a lone percent sign still gets its text through.
class FormBody {
public:
    FormBody() = default;
    explicit FormBody(std::string_view body);

    // The first value under the key, or nullopt when the key does not appear.
    std::optional<std::string> get(std::string_view key) const;
    // The value, or "" when absent.
    std::string text(std::string_view key) const { return get(key).value_or(std::string()); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return m_fields; }

    static std::string decode(std::string_view text);
    static std::string encode(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

} // namespace tools
