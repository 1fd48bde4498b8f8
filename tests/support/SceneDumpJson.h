#pragma once
// Reading the scene dumps a scenario writes (engine::SceneDump): the file as JSON, one object's entry by its
// path, whether it is shown, its text and the error lines of the log.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

/// The dump at `path`; a file that is not a JSON object is a test failure (and gives a non-object).
nlohmann::json ReadDump(const std::filesystem::path& path);

/// The dump's entry for the object at `path` ("Canvas/HomeScreen/PlayBtn"), or null.
nlohmann::json ObjectAt(const nlohmann::json& state, const std::string& path);

/// Whether the object at `path` is there and active in the hierarchy.
bool Shown(const nlohmann::json& state, const std::string& path);

/// The text of the object at `path`, or "<none>" when it is missing or shows no text.
std::string TextAt(const nlohmann::json& state, const std::string& path);

/// The texts of the log lines at level "error".
std::vector<std::string> ErrorLines(const nlohmann::json& state);

} // namespace testing_support
