#include "support/SceneDumpJson.h"

#include <gtest/gtest.h>

#include "support/Processes.h"

namespace testing_support {
namespace {

using nlohmann::json;

// The value under `key`, null when `value` is no object or lacks it: a damaged dump fails the test's
// expectations rather than throwing inside the reader.
const json& Field(const json& value, const char* key) {
    static const json kNone;
    if (!value.is_object()) return kNone;
    const auto it = value.find(key);
    return it != value.end() ? *it : kNone;
}

// The entries of the list under `key`; none when it is missing or no list.
const json& ListAt(const json& state, const char* key) {
    static const json kEmpty = json::array();
    const json& list = Field(state, key);
    return list.is_array() ? list : kEmpty;
}

} // namespace

json ReadDump(const std::filesystem::path& path) {
    json state = json::parse(ReadText(path), nullptr, false);
    EXPECT_TRUE(state.is_object()) << path;
    return state;
}

json ObjectAt(const json& state, const std::string& path) {
    for (const json& o : ListAt(state, "objects"))
        if (Field(o, "path") == path) return o;
    return nullptr;
}

bool Shown(const json& state, const std::string& path) {
    return Field(ObjectAt(state, path), "activeInHierarchy") == true;
}

std::string TextAt(const json& state, const std::string& path) {
    const json o = ObjectAt(state, path);
    const json& text = Field(o, "text");
    return text.is_string() ? text.get<std::string>() : "<none>";
}

std::vector<std::string> ErrorLines(const json& state) {
    std::vector<std::string> errors;
    for (const json& line : ListAt(state, "log"))
        if (Field(line, "level") == "error") {
            const json& text = Field(line, "text");
            errors.push_back(text.is_string() ? text.get<std::string>() : text.dump());
        }
    return errors;
}

} // namespace testing_support
