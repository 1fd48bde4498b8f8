#pragma once
// Scenarios: scripted play, one step a line, run by the executable with --scenario FILE (headless or in a
// window). End-to-end tests, soak tests and bug reports are scenarios. `#` starts a comment; blank lines are
// skipped; a line that cannot be read stops the run before it starts (exit status 2, naming the line).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine {

class World;

struct ScenarioStep {
    enum class Kind { Wait, WaitFor, Frames, Key, Type, Tap, Down, Move, Up, Hold, Dump, Quit };
    Kind kind = Kind::Frames;
    int line = 0;
    double seconds = 0;
    int frames = 0;
    KeyCode key = KeyCode::None;
    std::string text; ///< TEXT, PATH or FILE
    glm::vec2 point{0, 0};
};

class Scenario {
public:
    /// Reads the steps; false with "FILE:LINE: reason" in `error` for the first line it cannot read.
    static bool Parse(std::string_view source, const std::string& fileName, Scenario& out,
                      std::string& error);
    static bool Load(const std::filesystem::path& file, Scenario& out, std::string& error);

    const std::vector<ScenarioStep>& steps() const { return steps_; }

    /// Runs the steps on `world`, calling `frame(seconds)` for every frame it needs. Returns the exit status:
    /// 0 when the steps ran (a `quit` step or the end of the file), 1 when a step could not be carried out
    /// (no such object, a dump that cannot be written), with the reason logged.
    int Run(World& world, const std::function<void(double)>& frame) const;

    static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
    std::vector<ScenarioStep> steps_;
    std::string fileName_;
};

} // namespace engine
