#pragma once
// Whole numbers typed or shown as text: the blanks around them trimmed, the digits read strictly.
#include <charconv>
#include <string_view>

namespace engine {

/// `text` without the spaces, tabs and line breaks around it.
inline std::string_view TrimBlank(std::string_view text) {
    constexpr std::string_view kBlank = " \t\n\r\v\f";
    const size_t begin = text.find_first_not_of(kBlank);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kBlank) - begin + 1);
}

/// True with `value` set when all of `text` is one int of 0 or more (a minus is read, so "-0" is 0).
inline bool ParseWholeNumber(std::string_view text, int& value) {
    int parsed = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, parsed);
    if (ec != std::errc() || ptr != last || parsed < 0) return false;
    value = parsed;
    return true;
}

} // namespace engine
