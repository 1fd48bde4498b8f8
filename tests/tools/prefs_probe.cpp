// Drives the settings store from its own process, so tests can prove what survives a restart:
//   prefs_probe DIR COMMAND... opens DIR, runs the commands in order, then closes the store (which saves).
// Commands: set-int K N | get-int K | set-float K F | get-float K | set-string K S | get-string K | has K |
//           data-set NAME V | data-get NAME (a few progress values) | tick SECONDS | save | dirty |
//           quit-now (ends the process at once, without closing the store).
// Every get prints its value on a line of its own. Exit status 2 on a command it cannot read.
#include "Script/PlayerDataPrefs.h"
#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

using engine::PlayerPrefs;

namespace {

// Succeeds only when the whole text is one number that fits T. "12" gives 12, while "12x" stops
// before the end and is refused, as are empty text, a leading space or plus sign, and an int out
// of range.
template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

void Print(const std::string& text) { std::printf("%s\n", text.c_str()); }

// Shortest text that reads back as the same float.
std::string FloatText(float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// Text access to one progress value. set returns false when the text cannot be read, and then
// leaves the value as it was.
struct DataValue {
    std::function<bool(std::string_view)> set;
    std::function<std::string()> get;
};

std::function<bool(std::string_view)> IntSetter(void (*setter)(int)) {
    return [setter](std::string_view text) {
        auto value = ParseNumber<int>(text);
        if (value) setter(*value);
        return value.has_value();
    };
}

// Accepts exactly "true" or "false"; "1" or "True" is refused rather than taken as false, so a
// mistyped test command cannot pass unnoticed.
std::function<bool(std::string_view)> BoolSetter(void (*setter)(bool)) {
    return [setter](std::string_view text) {
        if (text != "true" && text != "false") return false;
        setter(text == "true");
        return true;
    };
}

// Links the names that data-set and data-get accept to the PlayerDataPrefs accessors, so a test
// can go through the typed layer as well as the raw keys. The table is built on the first call and
// reused. To expose another value, add an entry here; both commands then find it.
const std::map<std::string, DataValue, std::less<>>& DataValues() {
    static const std::map<std::string, DataValue, std::less<>> values = {
        {"PlayerCoin",
         {IntSetter(&PlayerDataPrefs::SetPlayerCoin),
          [] { return std::to_string(PlayerDataPrefs::PlayerCoin()); }}},
        {"CurrentLevel",
         {IntSetter(&PlayerDataPrefs::SetCurrentLevel),
          [] { return std::to_string(PlayerDataPrefs::CurrentLevel()); }}},
        {"IsTutorialComplete",
         {BoolSetter(&PlayerDataPrefs::SetIsTutorialComplete),
          [] { return std::string(PlayerDataPrefs::IsTutorialComplete() ? "true" : "false"); }}},
        {"EnergyFillRate",
         {[](std::string_view text) {
              auto value = ParseNumber<float>(text);
              if (value) PlayerDataPrefs::SetEnergyFillRate(*value);
              return value.has_value();
          },
          [] { return FloatText(PlayerDataPrefs::EnergyFillRate()); }}},
        {"LastLoadedSceneName",
         {[](std::string_view text) {
              PlayerDataPrefs::SetLastLoadedSceneName(std::string(text));
              return true;
          },
          [] { return PlayerDataPrefs::LastLoadedSceneName(); }}},
    };
    return values;
}

// Returns the exit status so that main can report and leave in one statement. The message goes to
// stderr, which keeps stdout to the printed answers. Leaving this way skips the Close call at the
// end of main.
int Usage(const std::string& why) {
    std::fprintf(stderr, "prefs_probe: %s\n", why.c_str());
    return 2;
}

} // namespace

// Runs the commands strictly from left to right with no check of the whole line beforehand, so
// those ahead of a bad one have already taken effect. For example, "set-int A 1 get-int A" prints
// 1.
int main(int argc, char** argv) {
    if (argc < 2) return Usage("usage: prefs_probe DIR COMMAND...");
    engine::Debug::SetEcho(false);
    PlayerPrefs::Open(argv[1]);
    // Passes on what was logged while the store opened, since the echo is off.
    for (const auto& line : engine::Debug::Lines()) std::fprintf(stderr, "log: %s\n", line.text.c_str());

    int i = 2;
    // Takes the next argument whatever it says, so in "set-string K save" the word save is the
    // value and not a command. At the end of the line it gives nullopt and leaves i alone.
    auto next = [&]() -> std::optional<std::string> {
        if (i >= argc) return std::nullopt;
        return std::string(argv[i++]);
    };
    while (i < argc) {
        const std::string command = argv[i++];
        if (command == "quit-now") {
            // _exit runs no destructors or exit handlers and does not flush stdio, so answers
            // still buffered for a pipe would be lost without this flush.
            std::fflush(stdout);
            _exit(0);
        } else if (command == "save") {
            if (!PlayerPrefs::Save()) return Usage("save failed");
        } else if (command == "dirty") {
            Print(PlayerPrefs::IsDirty() ? "dirty" : "clean");
        } else if (command == "tick") {
            auto seconds = next();
            // A missing argument and an unreadable one both end up as nullopt and share one
            // message. The number is handed straight to Tick; the process itself does not wait.
            auto value = seconds ? ParseDouble(*seconds) : std::nullopt;
            if (!value) return Usage("tick needs seconds");
            PlayerPrefs::Tick(*value);
        } else if (command == "get-int" || command == "get-float" || command == "get-string" ||
                   command == "has" || command == "data-get") {
            auto key = next();
            if (!key) return Usage(command + " needs a key");
            // The fallbacks make an absent key print 0 or an empty line, just like a stored 0 or
            // empty string; "has" tells the two apart.
            if (command == "get-int") Print(std::to_string(PlayerPrefs::GetInt(*key, 0)));
            if (command == "get-float") Print(FloatText(PlayerPrefs::GetFloat(*key, 0)));
            if (command == "get-string") Print(PlayerPrefs::GetString(*key, ""));
            if (command == "has") Print(PlayerPrefs::HasKey(*key) ? "yes" : "no");
            if (command == "data-get") {
                auto found = DataValues().find(*key);
                if (found == DataValues().end()) return Usage("unknown progress value " + *key);
                Print(found->second.get());
            }
        } else if (command == "set-int" || command == "set-float" || command == "set-string" ||
                   command == "data-set") {
            auto key = next();
            auto text = next();
            if (!key || !text) return Usage(command + " needs a key and a value");
            bool ok = true;
            if (command == "set-int") {
                auto value = ParseNumber<int>(*text);
                // The assignment inside the condition is intended: it records whether the text
                // parsed for the shared check below, and the setter runs only if it did. "1.5"
                // fails here because parsing an int stops at the point.
                if ((ok = value.has_value())) PlayerPrefs::SetInt(*key, *value);
            } else if (command == "set-float") {
                auto value = ParseNumber<float>(*text);
                if ((ok = value.has_value())) PlayerPrefs::SetFloat(*key, *value);
            } else if (command == "set-string") {
                // Any text is a valid string, even an empty one, so ok stays true.
                PlayerPrefs::SetString(*key, *text);
            } else {
                auto found = DataValues().find(*key);
                if (found == DataValues().end()) return Usage("unknown progress value " + *key);
                ok = found->second.set(*text);
            }
            if (!ok) return Usage("cannot read the value " + *text + " for " + *key);
        } else {
            return Usage("unknown command " + command);
        }
    }
    // Reached only when every command succeeded and none was quit-now; this is the orderly
    // shutdown that quit-now leaves out.
    PlayerPrefs::Close();
    return 0;
}
