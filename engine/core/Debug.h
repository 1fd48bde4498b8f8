#pragma once
// The engine log: every line the game or the engine logs, kept in memory (tests and scene dumps read it)
// and echoed to standard error unless echo is turned off.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    /// All lines logged since the process started or since the last Clear.
    static const std::vector<LogLine>& Lines();
    /// True when some line contains `fragment`.
    static bool Contains(std::string_view fragment);
    static void Clear();
    /// Echo to standard error (on by default; tests may turn it off to keep their output short).
    static void SetEcho(bool echo);

private:
    static void Write(LogLevel level, std::string_view text);
};

} // namespace engine
