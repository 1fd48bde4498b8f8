/*
 * Turns the words of the command line into a CommandLine and holds the usage text. Parse goes
 * through the words once from left to right, and an option that needs a value takes the next word
 * through one shared helper. Numbers pass strict parsers that accept a word only as a whole. The
 * first bad word ends the parse with a message, and rules between options are checked after the
 * last word.
 */
#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

bool ParseSeconds(const std::string& text, double& out) {
    // Without this test an empty word would pass as 0, since strtod would stop at once on the
    // terminating zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old error would otherwise fail
    // a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The end test refuses "5s", the errno test "1e999", and isfinite the words "inf" and "nan",
    // which strtod reads without an error. `out` is written only on success.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

bool ParseSeed(const std::string& text, uint32_t& out) {
    // strtoull accepts a minus sign and wraps the value round, so a negative seed could otherwise
    // come out as a valid positive one.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // The value is read in a wider type so that 4294967296 is seen as too large and not cut down
    // to 0.
    if (errno != 0 || *end != '\0' || v > 0xffffffffull) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool IsOption(const std::string& text) {
    // Must hold every option Parse knows. One left out here would be swallowed as the value of the
    // option before it.
    static const char* const kOptions[] = {"--headless", "--dev",        "--help", "-h",
                                           "--seconds",  "--data-dir",   "--seed", "--scene",
                                           "--scenario", "--screenshot", "--at"};
    // Only exact matches count, so "-5" after --seconds still reaches ParseSeconds and gets its
    // more precise message.
    for (const char* option : kOptions)
        if (text == option) return true;
    return false;
}

} // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // Clears what an earlier parse left. After a failure `out` holds the options read before the
    // bad word. The first word is already taken as an option, so `args` must not include the
    // program name.
    out = CommandLine{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            // "--screenshot --at 3": the next word is an option of its own, so the value is missing.
            if (i + 1 >= args.size() || IsOption(args[i + 1])) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. `a`
            // refers to the option's word itself and still names it in messages.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--dev") {
            out.dev = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after a help request, so a bad word later on still fails.
            out.help = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = "--seconds wants a number of seconds >= 0, not '" + v + "'";
                return false;
            }
            // An option given twice keeps the last value.
            out.seconds = s;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            // A shell passes "" as an empty word, which counts as a value for the helper and has
            // to be refused here.
            if (v.empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v)) return false;
            if (!ParseSeed(v, s)) {
                error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = s;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (a == "--scenario") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--scenario wants a file";
                return false;
            }
            out.scenario = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot wants a file";
                return false;
            }
            out.screenshot = v;
        } else if (a == "--at") {
            double s = 0;
            if (!value(v)) return false;
            if (!ParseSeconds(v, s)) {
                error = "--at wants a number of seconds >= 0, not '" + v + "'";
                return false;
            }
            out.screenshotAt = s;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Checked after the loop so that --at may stand before --screenshot.
    if (out.screenshotAt && !out.screenshot) {
        error = "--at needs --screenshot FILE";
        return false;
    }
    return true;
}

// Written by hand: a new option needs its text here as well as a branch in Parse and an entry in
// IsOption.
std::string CommandLine::Usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--seconds S] [--data-dir DIR] [--seed N] [--scene NAME] [--dev]\n"
           "       [--scenario FILE] [--screenshot FILE [--at SECONDS]]\n"
           "  --headless       no window and no audio device; fixed 60 Hz frames\n"
           "  --seconds S      quit after S seconds of game time\n"
           "  --data-dir DIR   where the settings and the saved tower live\n"
           "  --seed N         seed of the random generator\n"
           "  --scene NAME     start in that scene instead of the boot scene\n"
           "  --dev            development build: F9 three times, a 5 s hold in the top-right corner or\n"
           "                   three quick taps on its option button open the developer option screen\n"
           "  --scenario FILE  play the steps of FILE (wait, frames, key, type, tap, down, move, up, hold,\n"
           "                   dump, quit), then quit\n"
           "  --screenshot FILE  write a PNG of the frame drawn at game time --at SECONDS (default 0), then\n"
           "                   quit; with --headless it draws in a hidden window, which needs\n"
           "                   SDL_VIDEODRIVER=offscreen (Mesa EGL) or a display such as Xvfb\n";
}

} // namespace engine
