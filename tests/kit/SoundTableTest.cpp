// The sound table reader: the shipped table reads whole, and each kind of damage is refused with the file,
// the field and the rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/SoundTable.h"
#include "engine/platform/Files.h"
#include "support/Processes.h"
#include "support/TempDir.h"

using nlohmann::json;
using VarnelKit::Sounds;

namespace {

// Checks the sound table from both sides: the shipped asset is loaded and compared with the names
// the game expects, then parsed copies of the same file are damaged one field at a time and given
// to the reader. Starting from the shipped data keeps the rest of a copy valid, so the error must
// come from the single change. The damage cases therefore depend on the order and length of the
// shipped list, and need a look when entries are added or moved.
const std::string kShipped = TOWER_CONTENT_DIR "/data/Sounds.json";

TEST(SoundTableTest, TheShippedTableHoldsEverySoundTheGamePlays) {
    std::string error;
    const std::vector<Sounds>* table = content::LoadSoundTableAsset(&error);
    ASSERT_NE(table, nullptr) << error;
    // The same pointer must come back, not just equal contents, and a caller that wants no error
    // text may pass null.
    EXPECT_EQ(content::LoadSoundTableAsset(nullptr), table); // read once, shared
    std::vector<std::string> names;
    for (const Sounds& s : *table) {
        names.push_back(s.Name);
        // Stops the test on a missing clip, because the next lines dereference it.
        ASSERT_NE(s.clip, nullptr) << s.Name;
        EXPECT_EQ(s.clip->name(), s.Name);
        EXPECT_GT(s.clip->length(), 0.0f) << s.Name;
        EXPECT_FALSE(s.Source) << s.Name;
    }
    // Compares order as well as names, which gives the index checks below their meaning: entry 2
    // is "Bg1".
    EXPECT_EQ(names, (std::vector<std::string>{"ButtonClick", "Upgrade", "Bg1", "Boost", "BulletAttack",
                                               "LaserAttack", "TeslaAttack", "LaserUpgrade", "TeslaUpgrade",
                                               "FireUpgrade", "ChakriUpgrade"}));
    EXPECT_TRUE((*table)[2].Loop); // the level music
    EXPECT_EQ((*table)[2].HapticType, -1);
}

// One way to spoil the table. The change edits a parsed copy in place, and the message is the
// start of the expected error, so a case may leave out the tail of a long one.
struct Damage {
    const char* what;
    std::function<void(json&)> change;
    const char* message; // what the error says after "<file>: "
};

TEST(SoundTableTest, ADamagedTableIsRefusedNamingFieldAndRule) {
    json shipped;
    {
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAllText(kShipped, text));
        shipped = json::parse(text);
    }
    // Damage late entries where it can, so the early entries (the long music among them) are still read.
    const std::vector<Damage> cases = {
        {"volume", [](json& j) { j[10]["Volume"] = 1.5; }, "[10].Volume: must be from 0 to 1, found 1.5"},
        {"pitch", [](json& j) { j[10]["Pintch"] = 0; }, "[10].Pintch: must be from 0.01 to 3, found 0"},
        {"preset", [](json& j) { j[9]["HapticType"] = 9; }, "[9].HapticType: must be -1 (none) or a preset"},
        {"preset type", [](json& j) { j[9]["HapticType"] = 1.5; }, "[9].HapticType: expected a whole number"},
        {"loop", [](json& j) { j[8]["Loop"] = "yes"; }, "[8].Loop: expected true or false, found a string"},
        {"unknown", [](json& j) { j[8]["Pitch"] = 1; }, "[8].Pitch: unknown field"},
        {"missing", [](json& j) { j[7].erase("Volume"); }, "[7].Volume: missing"},
        {"empty name", [](json& j) { j[7]["Name"] = ""; }, "[7].Name: must not be empty"},
        {"recipe", [](json& j) { j[10]["synth"]["waveform"] = "organ"; },
         "[10].synth.waveform: unknown waveform \"organ\""},
        {"note", [](json& j) { j[10]["synth"]["notes"][0]["duration"] = -1; },
         "[10].synth.notes[0].duration: must be above 0"},
        {"repeated", [](json& j) { j[10]["Name"] = "ButtonClick"; },
         "[10].Name: \"ButtonClick\" is already the name of entry [0]; only the first would ever play"},
        {"played name", [](json& j) { j.erase(3); },
         "(document): no entry named \"Boost\" (the game plays it)"},
        {"entry", [](json& j) { j[10] = 5; }, "[10]: expected an object, found 5"},
        {"document", [](json& j) { j = json::object(); }, "(document): expected a list of sounds"},
    };
    testing_support::TempDir dir;
    const auto path = dir / "Sounds.json";
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so damage does not add up. Erasing entry 3 ("Boost") would
        // otherwise shift the entries that a later case addresses by index.
        json damaged = shipped;
        c.change(damaged);
        ASSERT_TRUE(engine::Files::WriteAllText(path, damaged.dump(2)));
        // A recognisable entry goes in first, to show that a refused table leaves the caller's
        // list as it was, neither cleared nor half filled.
        std::vector<Sounds> out(1);
        out[0].Name = "untouched";
        std::string error;
        EXPECT_FALSE(content::ReadSoundTable(path, out, error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The volume case needs the file path, then ": [10].Volume: must be from 0 to 1,
        // found 1.5".
        EXPECT_EQ(error.rfind(path.string() + ": " + c.message, 0), 0u) << error;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].Name, "untouched");
    }
}

TEST(SoundTableTest, AMissingOrBrokenFileIsRefused) {
    testing_support::TempDir dir;
    std::vector<Sounds> out;
    std::string error;
    EXPECT_FALSE(content::ReadSoundTable(dir / "none.json", out, error));
    EXPECT_EQ(error, (dir / "none.json").string() + ": (file): file not found");

    // The text breaks off after ten characters, where a value should follow, so the error points
    // at column 11, just past the end.
    ASSERT_TRUE(engine::Files::WriteAllText(dir / "broken.json", "[{\"Name\": "));
    EXPECT_FALSE(content::ReadSoundTable(dir / "broken.json", out, error));
    // Only the part up to the position is compared, since the rest is the parser's own wording.
    EXPECT_EQ(error.rfind((dir / "broken.json").string() + ": line 1, column 11: not valid JSON: ", 0), 0u)
        << error;
    EXPECT_TRUE(out.empty());
}

} // namespace
