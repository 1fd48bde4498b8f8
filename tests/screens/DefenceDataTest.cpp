// The defence tables' reader: the shipped tables load and can be played with, and a broken table is refused
// with one message naming the file, the field and the rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/DefenceDataReader.h"

namespace {

using nlohmann::json;

// A Sand table of levels 0 to 2 for the cases to break. Damage runs 1, 2, 3 so that no divisor is
// 0, and prices run 0, 5, 10 so that none is negative. Each call builds a new document, so one
// case's change cannot reach the next.
json Fixture() {
    json entries = json::array();
    for (int level = 0; level < 3; ++level)
        entries.push_back({{"level", level},
                           {"damage", 1 + level},
                           {"icon", "circle"},
                           {"damageIncreaseRate", 1},
                           {"costToUpgrade", 5 * level}});
    // nlohmann::json turns a braced list into an object when every element is a pair that starts
    // with a string, which is the case here and for each entry above.
    return {{"type", "Sand"}, {"data", entries}};
}

TEST(DefenceDataReader, BrokenTablesAreRefusedNamingFileFieldAndRule) {
    struct Case {
        const char* name;
        // Edits the document in place, before it is turned into text for the reader.
        std::function<void(json&)> breakIt;
        std::string field, rule; // the rule is a prefix of what the reader says
    };
    // Field paths count entries from 0. Swapping entries 1 and 2 puts level 2 at index 1, so the
    // complaint expected is about data[1].level: wanted 1, found 2.
    const std::vector<Case> cases = {
        {"no entries", [](json& d) { d["data"] = json::array(); }, "data",
         "a defence table needs level 0 (not bought) and at least one bought level, found 0 entries"},
        {"only level 0", [](json& d) { d["data"] = json::array({d["data"][0]}); }, "data",
         "a defence table needs level 0 (not bought) and at least one bought level, found 1 entries"},
        {"booster table", [](json& d) { d["type"] = "EnergyBooster"; }, "type",
         "the Energy Booster has no defence table"},
        {"another defence's table", [](json& d) { d["type"] = "Lava"; }, "type",
         "expected \"Sand\" for this file, found \"Lava\""},
        {"unknown type", [](json& d) { d["type"] = 2; }, "type", "expected \"Sand\", \"Lava\", \"Wall\" or"},
        {"negative price", [](json& d) { d["data"][1]["costToUpgrade"] = -1; }, "data[1].costToUpgrade",
         "a price must not be negative"},
        {"zero divisor", [](json& d) { d["data"][2]["damage"] = 0; }, "data[2].damage",
         "a divisor of an enemy's speed must be above 0"},
        {"negative increase", [](json& d) { d["data"][0]["damageIncreaseRate"] = -0.5; },
         "data[0].damageIncreaseRate", "must not be negative"},
        {"levels out of order", [](json& d) { std::swap(d["data"][1], d["data"][2]); }, "data[1].level",
         "expected 1 at this position, found 2"},
        {"icon not a name", [](json& d) { d["data"][0]["icon"] = 3; }, "data[0].icon", "expected a string"},
        {"missing field", [](json& d) { d["data"][1].erase("damage"); }, "data[1].damage", "missing"},
        {"unknown field", [](json& d) { d["levels"] = 1; }, "levels", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = Fixture();
        c.breakIt(document);
        // A new error for each case, so that text left by an earlier refusal cannot satisfy the
        // checks.
        DataError error;
        EXPECT_FALSE(ParseDefenceData(document.dump(), "SandData.json", DefenceType::Sand, &error));
        EXPECT_EQ(error.field, c.field);
        // rfind with start position 0 can match only at the beginning, so this is a "starts with"
        // test.
        EXPECT_EQ(error.rule.rfind(c.rule, 0), 0u) << error.rule;
        // Built from the full error.rule, since c.rule may hold only its beginning.
        EXPECT_EQ(error.message(), "SandData.json: " + c.field + ": " + error.rule);
    }

    // Only Sand's value is a divisor: a wall at level 0 has no health, and that is fine.
    json wall = Fixture();
    // The type in the text has to agree with the DefenceType argument, or the table would be
    // refused for that instead.
    wall["type"] = "Wall";
    wall["data"][0]["damage"] = 0;
    EXPECT_NE(ParseDefenceData(wall.dump(), "WallData.json", DefenceType::Wall, nullptr), nullptr);
}

TEST(DefenceDataAsset, TheShippedTablesHaveFourBoughtLevelsAtPricesAPlayerReachesByLevelTwenty) {
    for (DefenceType type : {DefenceType::Sand, DefenceType::Lava, DefenceType::Wall, DefenceType::Spike}) {
        SCOPED_TRACE(static_cast<int>(type));
        DataError error;
        const auto table = LoadDefenceDataAsset(type, &error);
        // The lines below dereference the table, so a failed load has to end the test here.
        ASSERT_NE(table, nullptr) << error.message();
        EXPECT_EQ(table->type, type);
        // Level 0 takes one entry, so four bought levels need at least five.
        EXPECT_GE(table->data.size(), 5u);
        // Compares the pointers, not the contents: a second load must hand back the same table
        // object.
        EXPECT_EQ(table, LoadDefenceDataAsset(type, nullptr)) << "read once";
        // A player starts with 20 diamonds and earns a few a level; the unlock comes after level 10.
        EXPECT_LE(table->data[0].costToUpgrade, 20);
        for (const DefenceDetails& entry : table->data) EXPECT_LE(entry.costToUpgrade, 30);
    }
    DataError error;
    EXPECT_EQ(LoadDefenceDataAsset(DefenceType::EnergyBooster, &error), nullptr);
    EXPECT_EQ(error.field, "type");
}

} // namespace
