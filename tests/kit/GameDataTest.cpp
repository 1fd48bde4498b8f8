// The game-data reader: the shipped tables load and make a playable start, broken tables are refused with
// the file, field and rule named, and the tables keep the positions the game indexes them by.
#include "content/GameDataReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A valid asset whose numbers encode their position: gun t, level L, step s has damage 100t + 10L + s,
// building row r of gun t has health 1000t + r + 1. Gun t has t % 3 + 1 levels of L + 1 steps.
json Fixture() {
    // Position and gunType agree for guns 0 to 5, which the reader insists on. Gun 4, for example,
    // has 4 % 3 + 1 = 2 levels, and the second of them has two steps with damage 410 and 411, so a
    // value read from the wrong place is recognisable.
    json guns = json::array();
    for (int t = 0; t < 6; ++t) {
        json levels = json::array();
        // The level counts run 1, 2, 3, 1, 2, 3, so a reader that assumed one fixed count would
        // fail.
        for (int L = 0; L < t % 3 + 1; ++L) {
            json steps = json::array();
            for (int s = 0; s <= L; ++s)
                steps.push_back({{"level", s + 1},
                                 {"damage", 100 * t + 10 * L + s},
                                 {"fireRate", 0.5 + t},
                                 {"upgradeCost", 7 * t + L + s}});
            levels.push_back({{"weaponLevelDetailData", steps}});
        }
        json rows = json::array();
        // The + 1 in the health keeps row 0 of gun 0 at 1, since a health of 0 is refused. Its
        // upgrade cost is 0, which is allowed.
        for (int r = 0; r < 4; ++r)
            rows.push_back({{"level", r + 1}, {"health", 1000 * t + r + 1}, {"upgradeCost", 50 * t + r}});
        guns.push_back(
            {{"gunType", t}, {"gunUnlockCost", 300 + t}, {"levelData", levels}, {"buildData", rows}});
    }
    // The explicit json::array matters for the one-row buildData: it makes the braces a list that
    // holds one object, where a bare brace list leaves the choice to the library.
    return {{"buildingPrice", 500},
            {"energyFillValue", 0.05},
            {"energyBoosterUnlockCost", 25},
            {"selectWeaponValue", 200},
            {"buildData", json::array({{{"level", 1}, {"health", 10}, {"upgradeCost", 0}}})},
            {"weapons", guns}};
}

TEST(GameDataReader, TablesKeepThePositionsTheGameIndexesBy) {
    DataError error;
    // The tables go through text, so number parsing is covered as well as the mapping of fields.
    const auto data = ParseGameData(Fixture().dump(), "fixture.json", &error);
    ASSERT_TRUE(data) << error.message();

    EXPECT_EQ(data->buildingPrice, 500);
    EXPECT_FLOAT_EQ(data->energyFillValue, 0.05f);
    EXPECT_EQ(data->energyBoosterUnlockCost, 25);
    EXPECT_EQ(data->selectWeaponValue, 200);
    ASSERT_EQ(data->buildData.size(), 1u);
    EXPECT_EQ(data->buildData[0].health, 10);

    ASSERT_EQ(data->weapons.size(), 6u);
    for (int t = 0; t < 6; ++t) {
        const weaponData& gun = data->weapons[t];
        EXPECT_EQ(gun.gunType, static_cast<BuildingType>(t));
        EXPECT_EQ(gun.gunUnlockCost, 300 + t);
        // Building levels count from 1 and rows from 0. Level 4 of gun 3 is row 3, with health
        // 3004 and upgrade cost 153.
        for (int buildingLevel = 1; buildingLevel <= 4; ++buildingLevel) {
            const buildingData& row = gun.buildData[buildingLevel - 1];
            EXPECT_EQ(row.level, buildingLevel);
            EXPECT_EQ(row.health, 1000 * t + buildingLevel);
            EXPECT_EQ(row.upgradeCost, 50 * t + buildingLevel - 1);
        }
        ASSERT_EQ(gun.levelData.size(), static_cast<size_t>(t % 3 + 1));
        for (size_t L = 0; L < gun.levelData.size(); ++L) {
            const auto& steps = gun.levelData[L].weaponLevelDetailData;
            // An ASSERT rather than an EXPECT, because a wrong size makes the values checked below
            // meaningless.
            ASSERT_EQ(steps.size(), L + 1);
            for (size_t s = 0; s < steps.size(); ++s) {
                EXPECT_EQ(steps[s].damage, static_cast<int>(100 * t + 10 * L + s))
                    << t << "/" << L << "/" << s;
                // 0.5 + t is exact in single precision for these values, so the double in the text
                // and the float in the table agree.
                EXPECT_FLOAT_EQ(steps[s].fireRate, 0.5f + t);
                EXPECT_EQ(steps[s].upgradeCost, static_cast<int>(7 * t + L + s));
                EXPECT_EQ(steps[s].level, static_cast<int>(s + 1));
            }
        }
    }
}

// One way to break a valid document. The reported field must match exactly, while the rule needs
// to match at its start.
struct BrokenCase {
    const char* name;
    std::function<void(json&)> breakIt;
    std::string field;
    std::string rule; // the start of the expected rule
};

TEST(GameDataReader, BrokenTablesAreRefusedNamingFileFieldAndRule) {
    // The edited positions exist in the fixture: gun 4 has two levels, so levelData[1] is there to
    // be emptied. Some cases also fix which error comes first. With seven weapons the copy of gun
    // 0 at position 6 has the wrong type as well, yet the count is reported. With guns 2 and 3
    // swapped both positions are wrong, and the lower one is named. 3000000000 is above
    // 2147483647, the largest 32-bit int.
    const std::vector<BrokenCase> cases = {
        {"five weapons", [](json& d) { d["weapons"].erase(5); }, "weapons",
         "expected 6 weapons (one per gun type), found 5"},
        {"seven weapons", [](json& d) { d["weapons"].push_back(d["weapons"][0]); }, "weapons",
         "expected 6 weapons (one per gun type), found 7"},
        {"three building rows", [](json& d) { d["weapons"][2]["buildData"].erase(3); },
         "weapons[2].buildData", "expected 4 building rows, found 3"},
        {"gun level without steps",
         [](json& d) { d["weapons"][4]["levelData"][1]["weaponLevelDetailData"] = json::array(); },
         "weapons[4].levelData[1].weaponLevelDetailData", "a gun level needs at least one step"},
        {"gun without levels", [](json& d) { d["weapons"][1]["levelData"] = json::array(); },
         "weapons[1].levelData", "a gun needs at least one gun level"},
        {"price as text", [](json& d) { d["weapons"][1]["gunUnlockCost"] = "300"; },
         "weapons[1].gunUnlockCost", "expected a whole number, found a string"},
        {"fractional damage",
         [](json& d) { d["weapons"][0]["levelData"][0]["weaponLevelDetailData"][0]["damage"] = 7.5; },
         "weapons[0].levelData[0].weaponLevelDetailData[0].damage", "expected a whole number, found 7.5"},
        {"steps not a list", [](json& d) { d["weapons"][3]["levelData"][0]["weaponLevelDetailData"] = 3; },
         "weapons[3].levelData[0].weaponLevelDetailData", "expected a list, found 3"},
        {"zero fire rate",
         [](json& d) { d["weapons"][5]["levelData"][0]["weaponLevelDetailData"][0]["fireRate"] = 0; },
         "weapons[5].levelData[0].weaponLevelDetailData[0].fireRate", "must be above 0"},
        {"zero health", [](json& d) { d["weapons"][3]["buildData"][2]["health"] = 0; },
         "weapons[3].buildData[2].health", "must be above 0"},
        {"negative price", [](json& d) { d["buildingPrice"] = -1; }, "buildingPrice",
         "a price must not be negative"},
        {"negative step price",
         [](json& d) { d["weapons"][2]["levelData"][0]["weaponLevelDetailData"][0]["upgradeCost"] = -5; },
         "weapons[2].levelData[0].weaponLevelDetailData[0].upgradeCost", "a price must not be negative"},
        {"price beyond int", [](json& d) { d["selectWeaponValue"] = 3000000000u; }, "selectWeaponValue",
         "too large"},
        {"swapped guns", [](json& d) { std::swap(d["weapons"][2], d["weapons"][3]); }, "weapons[2].gunType",
         "expected 2 (FireBuilding) at this position, found 3"},
        {"missing field", [](json& d) { d.erase("energyFillValue"); }, "energyFillValue", "missing"},
        {"misspelt field",
         [](json& d) {
             auto& step = d["weapons"][0]["levelData"][0]["weaponLevelDetailData"][0];
             // The value moves to the misspelt key, so fireRate is now missing too. The reader
             // must name the unknown key, which leads straight to the typo.
             step["fireRte"] = step["fireRate"];
             step.erase("fireRate");
         },
         "weapons[0].levelData[0].weaponLevelDetailData[0].fireRte", "unknown field"},
        {"document not an object", [](json& d) { d = json::array(); }, "(document)", "expected an object"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that one break does not hide behind an earlier one.
        json document = Fixture();
        c.breakIt(document);
        DataError error;
        // The path is a label for the error here: the text comes from memory and the file is not
        // what is being parsed.
        EXPECT_FALSE(ParseGameData(document.dump(), "content/data/GameData.json", &error));
        EXPECT_EQ(error.file, "content/data/GameData.json");
        EXPECT_EQ(error.field, c.field);
        // rfind with position 0 can match at the start and nowhere else, so this is a prefix test.
        // The rest of the rule may carry details that the table leaves out.
        EXPECT_EQ(error.rule.rfind(c.rule, 0), 0u) << error.rule;
        EXPECT_EQ(error.message(), "content/data/GameData.json: " + c.field + ": " + error.rule);
    }
}

TEST(GameDataReader, UnreadableFilesAreRefusedNamingThePathAsGiven) {
    testing_support::TempDir dir;
    const auto write = [&](const char* name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps line ends as written, which the expected line
        // and column numbers rely on.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    struct FileCase {
        std::filesystem::path path;
        std::string field, rule;
    };
    const std::vector<FileCase> cases = {
        {dir / "absent.json", "(file)", "file not found"},
        {dir.path(), "(file)", "not a regular file"},
        {write("cut.json", Fixture().dump().substr(0, 120)), "line 1, column 121", "not valid JSON: "},
        {write("comma.json", "{\n  \"buildingPrice\": 5,\n}\n"), "line 3, column 1", "not valid JSON: "},
        {write("empty.json", ""), "line 1, column 1", "not valid JSON: "},
        {write("huge.json", "{\"buildingPrice\": 1e999}"), "(document)", "not valid JSON: "},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.path.string());
        DataError error;
        EXPECT_FALSE(ReadGameData(c.path, &error));
        EXPECT_EQ(error.file, c.path.string());
        EXPECT_EQ(error.field, c.field);
        EXPECT_EQ(error.rule.rfind(c.rule, 0), 0u) << error.rule;
        EXPECT_EQ(ReadGameData(c.path, nullptr), nullptr); // no error slot: still refused, no crash
    }

    DataError error;
    // Written with indentation, so a document spread over many lines is accepted as well as the
    // compact form.
    const auto data = ReadGameData(write("good.json", Fixture().dump(2)), &error);
    ASSERT_TRUE(data) << error.message();
    // The last row of the last gun: 1000 * 5 + 3 + 1.
    EXPECT_EQ(data->weapons[5].buildData[3].health, 5004);
}

// The shipped asset: valid, shared by every holder, and a start a new player can actually play.
TEST(GameDataAsset, ShippedTablesLoadOnceAndMakeAPlayableStart) {
    DataError error;
    const auto data = LoadGameDataAsset(&error);
    ASSERT_TRUE(data) << error.message();
    // Compares the pointers, not the contents: a second load that built an equal copy would fail.
    EXPECT_EQ(LoadGameDataAsset(nullptr), data) << "every holder must get the same object";

    // The object is shared by the whole process, so the value is kept here and put back below.
    // Otherwise later users in the same run would see 0.125.
    const float editorFill = data->energyFillValue;
    data->energyFillValue = 0.125f; // as the home screen does with the stored fill rate
    EXPECT_FLOAT_EQ(LoadGameDataAsset(nullptr)->energyFillValue, 0.125f);
    data->energyFillValue = editorFill;

    const int startCoins = 1200, tutorialCoins = 1100, startDiamonds = 20;
    const weaponData& chakri = data->weapons[static_cast<int>(BuildingType::ChakriBuilding)];
    EXPECT_LE(chakri.gunUnlockCost, tutorialCoins);
    // The three purchases come out of one balance, so their sum has to fit, not just each price
    // alone.
    EXPECT_LE(chakri.gunUnlockCost + chakri.levelData[0].weaponLevelDetailData[0].upgradeCost +
                  chakri.buildData[0].upgradeCost,
              tutorialCoins)
        << "the tutorial buys the Chakri, a gun step and a building level";

    int affordable = 0;
    bool someLevelAffordableWithStartDiamonds = false;
    for (size_t t = 0; t < data->weapons.size(); ++t) {
        SCOPED_TRACE(t);
        const weaponData& gun = data->weapons[t];
        // The comparison adds 1 or 0. Each gun is held against the full starting coins on its own,
        // so the count says how many could be the first purchase, not how many can be bought
        // together.
        affordable += gun.gunUnlockCost <= startCoins;
        ASSERT_GE(gun.levelData.size(), 3u);
        // Starts again at 0 for each gun, so a gun's first level is not compared with the last
        // level of the gun before it.
        size_t previousSteps = 0;
        for (size_t L = 0; L < gun.levelData.size(); ++L) {
            const auto& steps = gun.levelData[L].weaponLevelDetailData;
            EXPECT_GE(steps.size(), 3u);
            EXPECT_LE(steps.size(), 5u);
            // A diamond-paid level keeps the building's step, so a level must not have fewer steps.
            EXPECT_GE(steps.size(), previousSteps);
            previousSteps = steps.size();
            // The last level has no successor, so the price on its final step is not checked as
            // the price of a new level.
            if (L + 1 < gun.levelData.size()) {
                // The final step's upgradeCost is the price of moving to the next gun level and is
                // counted in diamonds, whereas the first step's price is added to coin prices
                // above.
                const int diamonds = steps.back().upgradeCost;
                EXPECT_GT(diamonds, 0);
                EXPECT_LT(diamonds, 100) << "diamond prices stay in the tens";
                // Restricted to the first level, since a new player has not got beyond it. One gun
                // that meets this is enough for the check after the loop.
                someLevelAffordableWithStartDiamonds |= L == 0 && diamonds <= startDiamonds;
                // Compares neighbours across the level boundary: if level 0 ended at damage 30,
                // level 1 would have to start at 31 or more.
                EXPECT_GT(gun.levelData[L + 1].weaponLevelDetailData[0].damage, steps.back().damage)
                    << "a new gun level must hit harder than the last step before it";
            }
        }
        // Starts at row 1 because each row is compared with the one before it. Equal health fails
        // too, so a building upgrade must bring a gain.
        for (size_t r = 1; r < gun.buildData.size(); ++r)
            EXPECT_GT(gun.buildData[r].health, gun.buildData[r - 1].health);
    }
    EXPECT_GE(affordable, 2);
    EXPECT_TRUE(someLevelAffordableWithStartDiamonds);
}

} // namespace
