/*
 * Reads a script of one step per line and plays it against a running world. Parse checks the whole
 * text up front and stores each step with its line number, so a malformed step is reported before
 * anything is played. Run queues input for a step and then calls the caller's frame function,
 * which is what moves the world on. A failed step is logged with its file and line and ends the
 * run with status 1.
 */
#include "engine/app/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/SceneDump.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// The carriage return counts as blank so that files with Windows line ends parse the same. Text of
// blanks only gives an empty string.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

// Accepts a finite number only if it fills the whole word. Negative values pass, since screen
// coordinates use this too; callers that need more check it themselves.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Splits at runs of white space, so double spaces give no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

/// Where a tap aims at an object: the centre of a UI object's rect, else the centre of its collider as the
/// main camera sees it.
bool ScreenPointOf(const GameObject& object, glm::vec2& point) {
    // The UI system is asked first, so an object with both a UI rect and a collider is aimed at by
    // its rect.
    if (World::Current().Service<UISystem>().ScreenCentre(object, point)) return true;
    const Collider* collider = object.GetComponent<Collider>();
    const Camera* camera = Camera::main();
    if (!collider || !collider->enabled() || !camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(collider->bounds().center);
    // A point without positive depth is not in front of the camera, so its x and y are no place to
    // tap.
    if (screen.z <= 0) return false;
    point = {screen.x, screen.y};
    return true;
}

std::string FormatSeconds(double seconds) {
    std::ostringstream out;
    // Stream output drops trailing zeros: 2.5 reads "2.5", where std::to_string would give
    // "2.500000".
    out << seconds;
    return out.str();
}

} // namespace

bool Scenario::Parse(std::string_view source, const std::string& fileName, Scenario& out,
                     std::string& error) {
    // Starts from an empty scenario. After a failure `out` holds the steps before the bad line, so
    // it is of use only when the result is true.
    out = Scenario{};
    out.fileName_ = fileName;
    int lineNo = 0;
    size_t pos = 0;
    // Running up to and including the size lets an empty source, or the empty piece after a final
    // newline, make one last pass that ends at the blank-line test.
    while (pos <= source.size()) {
        size_t nl = source.find('\n', pos);
        if (nl == std::string_view::npos) nl = source.size();
        std::string raw(source.substr(pos, nl - pos));
        pos = nl + 1;
        // Blank and comment lines are counted too, so the numbers in messages match the file in an
        // editor.
        ++lineNo;
        // Cuts at the first # wherever it stands, so typed text, object paths and file names
        // cannot contain one.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        const std::string line = Trim(raw);
        if (line.empty()) {
            if (nl == source.size()) break;
            continue;
        }
        auto fail = [&](const std::string& reason) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + reason;
            return false;
        };
        const size_t space = line.find_first_of(" \t");
        // When there is no blank, `space` is npos and the whole line is the verb.
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
        const std::vector<std::string> args = Words(rest);
        ScenarioStep step;
        step.line = lineNo;
        auto seconds = [&](const std::string& text, double& v) { return ParseNumber(text, v) && v >= 0; };
        if (verb == "wait") {
            step.kind = ScenarioStep::Kind::Wait;
            if (args.size() != 1 || !seconds(args[0], step.seconds))
                return fail("wait wants one number of seconds >= 0");
        } else if (verb == "waitfor") {
            step.kind = ScenarioStep::Kind::WaitFor;
            // The last word is the time and everything before it is the path, so at least two
            // words are needed.
            if (args.size() < 2 || !seconds(args.back(), step.seconds))
                return fail("waitfor wants an object path and a number of seconds >= 0");
            // Drops the last word: "Main Menu/Play 5" leaves "Main Menu/Play". `rest` is already
            // trimmed, so its last blank is the one before the number.
            step.text = Trim(rest.substr(0, rest.find_last_of(" \t")));
        } else if (verb == "frames") {
            step.kind = ScenarioStep::Kind::Frames;
            double n = 0;
            // The upper limit keeps the cast to int in range. A value such as 2.5 fails the floor
            // test, while 1e3 passes as 1000.
            if (args.size() != 1 || !ParseNumber(args[0], n) || n < 0 || n != std::floor(n) || n > 1e9)
                return fail("frames wants one whole number >= 0");
            step.frames = static_cast<int>(n);
        } else if (verb == "key") {
            step.kind = ScenarioStep::Kind::Key;
            if (args.size() != 1 || !KeyFromName(args[0], step.key))
                return fail("key wants one key name (P, R, F9, Return, Escape, a letter or a digit)");
        } else if (verb == "type") {
            step.kind = ScenarioStep::Kind::Type;
            if (rest.empty()) return fail("type wants the text to type");
            // Spaces inside the text are kept as written; those at either end were trimmed with
            // the line.
            step.text = rest;
        } else if (verb == "tap") {
            step.kind = ScenarioStep::Kind::Tap;
            // Object names may hold spaces ("Resume Button"), so the path is the rest of the line.
            if (rest.empty()) return fail("tap wants an object path");
            step.text = rest;
        } else if (verb == "down" || verb == "move" || verb == "up") {
            step.kind = verb == "down"   ? ScenarioStep::Kind::Down
                        : verb == "move" ? ScenarioStep::Kind::Move
                                         : ScenarioStep::Kind::Up;
            double x = 0, y = 0;
            if (args.size() != 2 || !ParseNumber(args[0], x) || !ParseNumber(args[1], y))
                return fail(verb + " wants two numbers: X Y in screen pixels");
            // Any finite pair is taken, negative values too, as the screen's size is not known
            // while parsing.
            step.point = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "hold") {
            step.kind = ScenarioStep::Kind::Hold;
            if (args.size() < 2 || !seconds(args.back(), step.seconds))
                return fail("hold wants an object path and a number of seconds >= 0");
            step.text = Trim(rest.substr(0, rest.find_last_of(" \t")));
        } else if (verb == "dump") {
            step.kind = ScenarioStep::Kind::Dump;
            if (rest.empty()) return fail("dump wants a file name");
            // The whole rest of the line is the name, so it may contain spaces.
            step.text = rest;
        } else if (verb == "quit") {
            step.kind = ScenarioStep::Kind::Quit;
            if (!args.empty()) return fail("quit takes nothing after it");
        } else {
            return fail("unknown step '" + verb + "'");
        }
        out.steps_.push_back(std::move(step));
        if (nl == source.size()) break;
    }
    return true;
}

bool Scenario::Load(const std::filesystem::path& file, Scenario& out, std::string& error) {
    std::string text;
    std::string readError;
    // The reason from the file layer is wrapped with the path, so the caller can print `error` as
    // it is.
    if (!Files::ReadAllText(file, text, &readError)) {
        error = file.string() + ": cannot read the scenario (" + readError + ")";
        return false;
    }
    return Parse(text, file.string(), out, error);
}

// Returns 0 when the steps run out or a quit is requested, and 1 when a step fails. The frame
// function may ask to quit instead of running a frame, so the request is tested again between
// frames.
int Scenario::Run(World& world, const std::function<void(double)>& frame) const {
    InputState& input = world.Service<InputState>();
    auto where = [&](const ScenarioStep& s) { return fileName_ + ":" + std::to_string(s.line) + ": "; };
    // Runs frames until `done` holds or `seconds` have passed; true when `done` held. Game seconds while
    // time runs; real seconds of frames while the game is paused, so a scenario can wait on a pause screen.
    auto runSeconds = [&](double seconds, const std::function<bool()>& done = nullptr) {
        // Both clocks are noted because the game can pause or resume in the middle of a wait. The
        // time passed is then read from the other clock, still counted from the start of the step.
        const double start = world.time();
        const double startReal = world.unscaledTime();
        while (!Application::quitRequested()) {
            // Tested before the time, so a condition that already holds costs no frame, and a
            // limit of 0 seconds still gets one test.
            if (done && done()) return true;
            const bool paused = world.timeScale() <= 0;
            const double passed = paused ? world.unscaledTime() - startReal : world.time() - start;
            // The tolerance matters because many small frame steps can add up to slightly less
            // than the requested time, which would cost one frame more.
            if (passed + World::kTimeEpsilon >= seconds) break;
            frame(kFrameSeconds);
        }
        // A quit request ends the loop before the condition is tested again, so this catches one
        // that came true in that last frame. A plain wait has no condition and gives false, which
        // its callers ignore.
        return done && done();
    };
    auto target = [&](const ScenarioStep& s, glm::vec2& point) {
        // Looked up when the step runs and not when it is parsed, so a step can aim at an object
        // that an earlier one brought up.
        GameObject* object = GameObject::Find(s.text);
        if (!object) {
            Debug::LogError(where(s) + "no active object at '" + s.text + "'");
            return false;
        }
        if (!ScreenPointOf(*object, point)) {
            Debug::LogError(where(s) + "'" + s.text +
                            "' is neither a UI object nor an object with a collider in view");
            return false;
        }
        return true;
    };

    for (const ScenarioStep& s : steps_) {
        // Steps left after a quit are skipped without an error.
        if (Application::quitRequested()) break;
        switch (s.kind) {
        case ScenarioStep::Kind::Wait:
            runSeconds(s.seconds);
            break;
        case ScenarioStep::Kind::WaitFor:
            if (!runSeconds(s.seconds, [&] { return GameObject::Find(s.text) != nullptr; })) {
                // A wait cut short by a quit is no failure: this leaves the switch, and the test
                // at the top of the loop then ends the run with 0.
                if (Application::quitRequested()) break;
                Debug::LogError(where(s) + "'" + s.text + "' was not active within " +
                                FormatSeconds(s.seconds) + " s");
                return 1;
            }
            break;
        case ScenarioStep::Kind::Frames:
            for (int i = 0; i < s.frames && !Application::quitRequested(); ++i) frame(kFrameSeconds);
            break;
        case ScenarioStep::Kind::Key:
            // Press and release are both queued before the one frame, so the key is not left down
            // for the next step.
            input.QueueKey(s.key, true);
            input.QueueKey(s.key, false);
            frame(kFrameSeconds);
            break;
        case ScenarioStep::Kind::Type:
            input.QueueText(s.text);
            frame(kFrameSeconds);
            break;
        case ScenarioStep::Kind::Tap:
        case ScenarioStep::Kind::Hold: {
            glm::vec2 p;
            if (!target(s, p)) return 1;
            // The move goes first so that the pointer is already at the point when the press
            // arrives.
            input.QueuePointer(PointerAction::Move, p);
            input.QueuePointer(PointerAction::Down, p);
            // The press gets a frame of its own before the release is queued, so even a tap spans
            // two frames.
            frame(kFrameSeconds);
            // For a hold the wait comes on top of the press frame.
            if (s.kind == ScenarioStep::Kind::Hold) runSeconds(s.seconds);
            // Released at the point found at the start, even if the object has moved meanwhile.
            input.QueuePointer(PointerAction::Up, p);
            frame(kFrameSeconds);
            break;
        }
        case ScenarioStep::Kind::Down:
        case ScenarioStep::Kind::Move:
        case ScenarioStep::Kind::Up:
            // Takes the written coordinates without looking up an object. Each such step queues
            // one event and runs one frame, so a drag is written as down, one or more moves, then
            // up.
            input.QueuePointer(s.kind == ScenarioStep::Kind::Down   ? PointerAction::Down
                               : s.kind == ScenarioStep::Kind::Move ? PointerAction::Move
                                                                    : PointerAction::Up,
                               s.point);
            frame(kFrameSeconds);
            break;
        case ScenarioStep::Kind::Dump: {
            // No frame runs for a dump: it shows the world as the previous step left it.
            std::string error;
            // Replace, not throw: log lines can quote bytes of a damaged file that are not UTF-8.
            const std::string text =
                SceneDump::Capture(world).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            // A dump that cannot be written fails the run, so a missing file is not mistaken for a
            // finished scenario.
            if (!Files::WriteAllText(s.text, text + "\n", &error)) {
                Debug::LogError(where(s) + "cannot write the dump " + s.text + " (" + error + ")");
                return 1;
            }
            break;
        }
        case ScenarioStep::Kind::Quit:
            // Only makes the request; the test before the next step is what ends the loop.
            Application::Quit();
            break;
        }
    }
    return 0;
}

} // namespace engine
