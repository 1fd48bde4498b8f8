// Scripted play of the real executable: boot into the first game scene, use the kit pause panel, read the
// scene state back; and what a broken scenario file does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/SceneDumpJson.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::CommandResult;
using testing_support::ReadDump;
using testing_support::TempDir;

// Writes small scenario files, runs the game on them, and judges the exit status, the dumps and
// the stored preferences. The scenario lies in the same temporary folder that serves as the data
// folder, and it must be written before the command from Tower is run. Dumps are named by full
// path here, so the run needs no change of working folder. A failed write is fatal to this helper
// alone; the calling test carries on.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    ASSERT_TRUE(engine::Files::WriteAllText(path, text)) << path;
}

// Leaves out any redirection, because the callers differ: most want both streams, one wants
// standard error alone.
std::string Tower(const TempDir& data, const std::filesystem::path& scenario) {
    return std::string(TOWER_BINARY_DIR "/tower --headless --seed 3 --data-dir '") + data.path().string() +
           "' --scenario '" + scenario.string() + "'";
}

/// The entries of the dump's object list whose path ends with `tail` (a whole name or names).
std::vector<json> ObjectsEndingWith(const json& state, const std::string& tail) {
    std::vector<json> out;
    for (const json& o : state["objects"]) {
        const std::string path = o["path"];
        // The slash keeps the match to whole names: "Resume Button" matches "Canvas/Panel/Resume
        // Button" but not "Canvas/Old Resume Button". The first half accepts an object at the
        // root, whose path is the name itself.
        if (path == tail || (path.size() > tail.size() && path.ends_with("/" + tail))) out.push_back(o);
    }
    return out;
}

TEST(ScenarioTest, BootsIntoTheFirstGameSceneAndThePausePanelOpensAndCloses) {
    TempDir dir;
    const auto paused = dir / "paused.json", resumed = dir / "resumed.json";
    WriteFile(dir / "play.txt", "wait 1          # the boot scene hands over to build index 1\n"
                                "key P\n"
                                "dump " +
                                    paused.string() +
                                    "\n"
                                    "tap Resume Button\n"
                                    "dump " +
                                    resumed.string() + "\n");
    const CommandResult r = testing_support::RunCommand(Tower(dir, dir / "play.txt") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;

    const json open = ReadDump(paused);
    EXPECT_EQ(open["scene"], "Environment1");
    EXPECT_EQ(open["buildIndex"], 1);
    // The panel stops game time, yet the scenario can still tap the button and write a second
    // dump.
    EXPECT_EQ(open["timeScale"], 0);
    const std::vector<json> resume = ObjectsEndingWith(open, "Resume Button");
    // Fatal, because the next checks read the first element.
    ASSERT_EQ(resume.size(), 1u) << "one panel, under the canvas";
    EXPECT_TRUE(resume[0]["path"].get<std::string>().starts_with("Canvas/")) << resume[0]["path"];
    EXPECT_EQ(resume[0]["activeInHierarchy"], true);
    EXPECT_EQ(resume[0]["interactable"], true);

    const json state = ReadDump(resumed);
    EXPECT_EQ(state["scene"], "Environment1");
    EXPECT_EQ(state["buildIndex"], 1);
    EXPECT_EQ(state["timeScale"], 1);
    EXPECT_GE(state["time"].get<double>(), 1.0);
    // Frames go on being counted between the pause and the resume.
    EXPECT_GT(state["frame"].get<int64_t>(), open["frame"].get<int64_t>());
    EXPECT_TRUE(state["prefs"].is_object());
    EXPECT_TRUE(state["log"].is_array());
    EXPECT_TRUE(ObjectsEndingWith(state, "Resume Button").empty()) << "Resume closes the panel";

    for (const json& o : state["objects"])
        for (const char* field :
             {"path", "name", "tag", "activeSelf", "activeInHierarchy", "position", "localScale"})
            ASSERT_TRUE(o.contains(field)) << field << " missing in " << o.dump();
    const std::vector<json> camera = ObjectsEndingWith(state, "Main Camera");
    ASSERT_EQ(camera.size(), 1u);
    EXPECT_EQ(camera[0]["tag"], "MainCamera");
    EXPECT_EQ(camera[0]["position"].size(), 3u);
    const std::vector<json> title = ObjectsEndingWith(state, "Canvas/Title");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_FALSE(title[0].value("text", "").empty());
}

TEST(ScenarioTest, AnUnreadableLineStopsTheRunWithStatusTwoNamingTheLine) {
    TempDir dir;
    const auto dump = dir / "never.json";
    WriteFile(dir / "bad.txt", "wait 1\n# a comment\ndump " + dump.string() + "\njump 3\n");
    // Standard error only: the reason must reach whoever ran it.
    const CommandResult r = testing_support::RunCommand(Tower(dir, dir / "bad.txt") + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find((dir / "bad.txt").string() + ":4:"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dump)) << "nothing runs before the whole file is read";
}

TEST(ScenarioTest, ASessionThatTouchesNoToggleLeavesThemOn) {
    TempDir dir;
    WriteFile(dir / "idle.txt", "wait 2\nquit\n");
    // Both runs share one data folder, so the second starts from whatever the first saved when it
    // quit.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const CommandResult r = testing_support::RunCommand(Tower(dir, dir / "idle.txt") + " 2>&1");
        ASSERT_EQ(r.status, 0) << r.output;
        for (const char* key : {"IsSoundEnable", "IsMusicEnable", "IsHapticEnable"}) {
            std::istringstream out(
                testing_support::RunProbe(dir.path(), std::string("has ") + key + " get-int " + key));
            std::string has, value;
            out >> has >> value;
            // A key that was never stored passes, whatever value the probe prints for it. A stored
            // key must read 1, so "yes 0" fails.
            EXPECT_TRUE(has == "no" || value == "1") << key << ": " << has << " " << value;
        }
    }
}

} // namespace
