/*
 * Stores log lines in memory and echoes them to standard error. The three logging calls differ
 * only in level and meet in Write, which trims, stores, then prints. The list and the echo flag
 * are function-local statics, built on first use, so logging already works during static
 * initialization.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine>& Storage() {
    static std::vector<LogLine> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// Keeps a long soak run from growing the log without bound; the newest lines are the useful ones.
constexpr size_t kMaxLines = 100000;
} // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& Debug::Lines() { return Storage(); }

bool Debug::Contains(std::string_view fragment) {
    for (const LogLine& line : Storage())
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Debug::Clear() { Storage().clear(); }
void Debug::SetEcho(bool echo) { Echo() = echo; }

void Debug::Write(LogLevel level, std::string_view text) {
    auto& lines = Storage();
    // At 100000 lines the oldest 10000 go in one erase, so the shift is paid once per 10000 lines.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 10);
    lines.push_back({level, std::string(text)});
    if (Echo()) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        // A string_view need not end in a null character, so the length is passed too.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

} // namespace engine
