// The wave data: the reader refuses broken files with the file, the field and the rule; the shipped file
// gives every level a playable wave set, hand-made first and by its difficulty rule beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/EnemyManager.h"
#include "content/WaveData.h"
#include "engine/core/GameObject.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;

// A small file that passes every rule; each case below breaks one.
const char* const kValid = R"({
    "levels": [
        {"level": 0, "levelDiamondRewardValue": 5, "waves": [
            {"followers": [
                {"isContinueSpawn": false, "enemyType": "Type1", "totalFollowerSpawn": 3, "totalTimeToSpawn": 9},
                {"isContinueSpawn": true, "enemyType": "Type2", "totalFollowerSpawn": 0, "totalTimeToSpawn": 0}
            ]},
            {"followers": []}
        ]},
        {"level": 4, "levelDiamondRewardValue": 0, "waves": [
            {"followers": [
                {"isContinueSpawn": false, "enemyType": "Boss2", "totalFollowerSpawn": 1, "totalTimeToSpawn": 2.5}
            ]}
        ]}
    ],
    "generated": {
        "rule": "as the fields say",
        "baseWaves": 1, "levelsPerExtraWave": 2, "maxWaves": 3,
        "baseGroups": 1, "levelsPerExtraGroup": 4, "maxGroups": 2,
        "baseEnemies": 2, "levelsPerExtraEnemy": 1, "extraEnemiesPerWave": 1, "maxEnemiesPerGroup": 9,
        "secondsPerEnemy": 2, "minGroupSeconds": 5, "maxGroupSeconds": 10,
        "continueFromLevel": 3,
        "kinds": [{"enemyType": "Type1", "fromLevel": 0}, {"enemyType": "Type3", "fromLevel": 2}],
        "bossEvery": 5, "bosses": ["Boss1", "Boss3"], "baseBosses": 1, "levelsPerExtraBoss": 10, "maxBosses": 2,
        "bossGroupSeconds": 4,
        "baseReward": 1, "levelsPerExtraReward": 3, "maxReward": 4, "bossReward": 6
    }
})";

// One edit to the valid document and the error the reader must answer it with. A new rule in the
// reader needs only a new entry in the table below.
struct BadCase {
    const char* name;
    // Changes the document in place and may replace it whole, as NotAnObject does by assigning an
    // empty array.
    std::function<void(json&)> breakIt;
    const char* field; // the reported field, exactly
    // Searched for as a substring, so the wording around it may change without touching the table.
    const char* rule;  // a part of the reported rule
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Returns a reference into the document, so assigning through it or erasing from it edits the
// caller's copy. The non-const operator[] also creates absent keys, which is how the UnknownField
// case adds "speed".
json& FirstGroup(json& doc) { return doc["levels"][0]["waves"][0]["followers"][0]; }

class BadWaveFileTest : public testing::TestWithParam<BadCase> {};

// The edited document is turned back into text, so every case takes the reader's whole path from
// JSON text to error. Here the file name is only a label passed beside the text; no file is
// opened.
TEST_P(BadWaveFileTest, IsRefusedNamingFileFieldAndRule) {
    const BadCase& c = GetParam();
    // Parsed afresh for each case, so an edit cannot carry over into the next one and each error
    // has a single cause.
    json doc = json::parse(kValid);
    c.breakIt(doc);
    DataError error;
    EXPECT_EQ(ParseWaveData(doc.dump(), "Waves.json", &error), nullptr);
    EXPECT_EQ(error.file, "Waves.json");
    // An exact match: a path with the wrong index or one that stops at the parent object fails the
    // case.
    EXPECT_EQ(error.field, c.field);
    EXPECT_NE(error.rule.find(c.rule), std::string::npos) << error.rule;
    // Pins the joined form "file: field: rule", which other tests print when loading fails.
    EXPECT_EQ(error.message(), "Waves.json: " + error.field + ": " + error.rule);
}

// Each edit still dumps as well-formed JSON, so these refusals come from the content checks, not
// the JSON parser. Limits that depend on another field are crossed from the valid values:
// maxEnemiesPerGroup drops to 1 under baseEnemies 2, maxGroupSeconds to 4 under minGroupSeconds 5.
// LevelWithoutEnemies works because level 4 has a single group; level 0 keeps a group of 0 and an
// empty wave and is still accepted, so that rule is per level. The names become test names and so
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Reader, BadWaveFileTest,
    testing::Values(
        BadCase{"UnknownEnemyType", [](json& d) { FirstGroup(d)["enemyType"] = "Type7"; },
                "levels[0].waves[0].followers[0].enemyType", "unknown enemy type \"Type7\""},
        BadCase{"EnemyTypeAsNumber", [](json& d) { FirstGroup(d)["enemyType"] = 2; },
                "levels[0].waves[0].followers[0].enemyType", "expected an enemy type name"},
        BadCase{"NegativeCount", [](json& d) { FirstGroup(d)["totalFollowerSpawn"] = -1; },
                "levels[0].waves[0].followers[0].totalFollowerSpawn", "must not be negative"},
        BadCase{"FractionalCount", [](json& d) { FirstGroup(d)["totalFollowerSpawn"] = 1.5; },
                "levels[0].waves[0].followers[0].totalFollowerSpawn", "whole number"},
        BadCase{"NegativeTime", [](json& d) { FirstGroup(d)["totalTimeToSpawn"] = -0.5; },
                "levels[0].waves[0].followers[0].totalTimeToSpawn", "must not be negative"},
        BadCase{"ContinueNotABool", [](json& d) { FirstGroup(d)["isContinueSpawn"] = 1; },
                "levels[0].waves[0].followers[0].isContinueSpawn", "true or false"},
        BadCase{"MissingField", [](json& d) { FirstGroup(d).erase("isContinueSpawn"); },
                "levels[0].waves[0].followers[0].isContinueSpawn", "missing"},
        BadCase{"UnknownField", [](json& d) { FirstGroup(d)["speed"] = 3; },
                "levels[0].waves[0].followers[0].speed", "unknown field"},
        BadCase{"LevelListedTwice", [](json& d) { d["levels"][1]["level"] = 0; }, "levels[1].level",
                "level 0 is listed twice"},
        BadCase{"NegativeLevel", [](json& d) { d["levels"][1]["level"] = -2; }, "levels[1].level",
                "must not be negative"},
        BadCase{"NegativeReward", [](json& d) { d["levels"][0]["levelDiamondRewardValue"] = -1; },
                "levels[0].levelDiamondRewardValue", "must not be negative"},
        BadCase{"LevelWithoutWaves", [](json& d) { d["levels"][1]["waves"] = json::array(); },
                "levels[1].waves", "at least one wave"},
        BadCase{"LevelWithoutEnemies",
                [](json& d) { d["levels"][1]["waves"][0]["followers"][0]["totalFollowerSpawn"] = 0; },
                "levels[1].waves", "at least one enemy"},
        BadCase{"WavesNotAList", [](json& d) { d["levels"][0]["waves"][1]["followers"] = 3; },
                "levels[0].waves[1].followers", "expected a list"},
        BadCase{"RuleInWordsMissing", [](json& d) { d["generated"]["rule"] = ""; }, "generated.rule",
                "in words"},
        BadCase{"UnknownKind", [](json& d) { d["generated"]["kinds"][1]["enemyType"] = "Dragon"; },
                "generated.kinds[1].enemyType", "unknown enemy type"},
        BadCase{"NoKindFromLevelZero", [](json& d) { d["generated"]["kinds"][0]["fromLevel"] = 1; },
                "generated.kinds", "from level 0"},
        BadCase{"StepOfZeroLevels", [](json& d) { d["generated"]["levelsPerExtraWave"] = 0; },
                "generated.levelsPerExtraWave", "at least 1"},
        BadCase{"NoWaveAtAll", [](json& d) { d["generated"]["baseWaves"] = 0; }, "generated.baseWaves",
                "at least 1"},
        BadCase{"CapBelowBase", [](json& d) { d["generated"]["maxEnemiesPerGroup"] = 1; },
                "generated.maxEnemiesPerGroup", "must not be below baseEnemies"},
        BadCase{"GroupTimesCrossed", [](json& d) { d["generated"]["maxGroupSeconds"] = 4; },
                "generated.maxGroupSeconds", "must not be below minGroupSeconds"},
        BadCase{"BossLevelsWithoutBosses", [](json& d) { d["generated"]["bosses"] = json::array(); },
                "generated.bosses", "at least one boss"},
        BadCase{"NotAnObject", [](json& d) { d = json::array(); }, "(document)", "expected an object"},
        BadCase{"GeneratedMissing", [](json& d) { d.erase("generated"); }, "generated", "missing"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(WaveFileReader, RefusesTextThatIsNotJsonAndAFileThatIsNotThere) {
    DataError error;
    // The list and the object are left open, so parsing fails before there is any field to name.
    EXPECT_EQ(ParseWaveData("{\"levels\": [", "Waves.json", &error), nullptr);
    EXPECT_NE(error.rule.find("not valid JSON"), std::string::npos);
    // With no field path to give, the field carries the position in the text instead.
    EXPECT_NE(error.field.find("line 1"), std::string::npos);

    // A fresh directory of its own, so the file is certain to be absent whatever the working
    // directory holds.
    testing_support::TempDir dir;
    const auto missing = dir.path() / "Waves.json";
    EXPECT_EQ(ReadWaveData(missing, &error), nullptr);
    // Reading from disk reports the path as given, not just the file's name.
    EXPECT_EQ(error.file, missing.string());
    EXPECT_EQ(error.field, "(file)");
    EXPECT_EQ(error.rule, "file not found");
}

// The valid text lists only levels 0 and 4, so levels 1, 5, 10 and the far one below come from the
// rule.
TEST(WaveFileReader, HandMadeLevelsAreKeptAndTheRuleFillsTheRest) {
    DataError error;
    const auto data = ParseWaveData(kValid, "Waves.json", &error);
    // Fatal, because everything after it dereferences the result.
    ASSERT_NE(data, nullptr) << error.message();

    const WaveSet tutorial = data->ForLevel(0);
    EXPECT_EQ(tutorial.levelDiamondRewardValue, 5);
    // The second wave has no groups but still counts; dropping it would leave one wave.
    ASSERT_EQ(tutorial.waves.size(), 2u);
    ASSERT_EQ(tutorial.waves[0].followers.size(), 2u);
    EXPECT_TRUE(tutorial.waves[0].followers[1].isContinueSpawn);
    EXPECT_EQ(tutorial.waves[0].followers[1].enemyType, EnemyType::Type2);
    EXPECT_TRUE(tutorial.waves[1].followers.empty());
    EXPECT_EQ(data->ForLevel(-3).levelDiamondRewardValue, 5); // read as the tutorial
    // Found by its level number, not its place in the list, where it is the second entry. It also
    // wins over the rule, which would give level 4 three waves (1 + 4/2).
    EXPECT_FLOAT_EQ(data->ForLevel(4).waves[0].followers[0].totalTimeToSpawn, 2.5f);

    // Level 5 by the rule: 1 + 5/2 = 3 waves of 1 + 5/4 = 2 groups; group g of wave w has 2 + 5 + w
    // enemies over twice that many seconds within [5, 10]; kinds Type1, Type3 taking turns from
    // (5 + w + g) mod 2; the odd group is its wave's last, so it does not continue; a boss level (5 / 5 - 1 =
    // 0: Boss1, 1 + 5/10 = 1 of it); reward min(4, 1 + 5/3) + 6.
    const WaveSet five = data->ForLevel(5);
    // The divisions are whole: 1 + 5/3 is 2, still under the cap of 4, and the boss level adds 6.
    EXPECT_EQ(five.levelDiamondRewardValue, 2 + 6);
    ASSERT_EQ(five.waves.size(), 3u);
    for (size_t w = 0; w < 3; ++w) {
        SCOPED_TRACE("wave " + std::to_string(w));
        const auto& groups = five.waves[w].followers;
        // The boss group comes on top of the two ordinary groups, in the last wave only, so
        // maxGroups does not limit it.
        ASSERT_EQ(groups.size(), w == 2 ? 3u : 2u);
        for (size_t g = 0; g < 2; ++g) {
            // 7, 8 and 9 enemies for waves 0 to 2; the last just reaches maxEnemiesPerGroup.
            EXPECT_EQ(groups[g].totalFollowerSpawn, static_cast<int>(7 + w));
            // Two seconds per enemy would make 14, 16 and 18, all cut to maxGroupSeconds.
            EXPECT_FLOAT_EQ(groups[g].totalTimeToSpawn, 10);
            // Wave 0 opens with Type3, since 5 mod 2 is 1, and its second group is Type1; wave 1
            // has them the other way round.
            EXPECT_EQ(groups[g].enemyType, (5 + w + g) % 2 == 0 ? EnemyType::Type1 : EnemyType::Type3);
            // Level 5 is past continueFromLevel, so the flag could be set here. In wave 2 the boss
            // group follows group 1, and group 1 still must not continue into it.
            EXPECT_FALSE(groups[g].isContinueSpawn);
        }
    }
    const EnemyDetail& boss = five.waves[2].followers[2];
    EXPECT_EQ(boss.enemyType, EnemyType::Boss1);
    EXPECT_EQ(boss.totalFollowerSpawn, 1);
    // The fixed bossGroupSeconds, which is below minGroupSeconds: the limits for ordinary groups
    // do not apply.
    EXPECT_FLOAT_EQ(boss.totalTimeToSpawn, 4);
    EXPECT_FALSE(boss.isContinueSpawn);

    // Level 1: one wave of one group of 3 over 6 s, only Type1 yet.
    const WaveSet one = data->ForLevel(1);
    // 1 + 1/2 and 1 + 1/4 both come to 1 in whole division.
    ASSERT_EQ(one.waves.size(), 1u);
    ASSERT_EQ(one.waves[0].followers.size(), 1u);
    EXPECT_EQ(one.waves[0].followers[0].totalFollowerSpawn, 3);
    EXPECT_FLOAT_EQ(one.waves[0].followers[0].totalTimeToSpawn, 6);
    // Type3 joins from level 2, so the turn is taken among one kind.
    EXPECT_EQ(one.waves[0].followers[0].enemyType, EnemyType::Type1);

    // The second boss level brings the second boss; the caps hold however far the level.
    EXPECT_EQ(data->ForLevel(10).waves.back().followers.back().enemyType, EnemyType::Boss3);
    // A multiple of 5, so a boss level too. It fits a 32-bit int, but twice it does not, so the
    // arithmetic on the way to the caps is tested as well as the caps.
    const WaveSet far = data->ForLevel(2000000000);
    EXPECT_EQ(far.waves.size(), 3u);
    // Wave 0 carries no boss group, so this is maxGroups alone.
    EXPECT_EQ(far.waves[0].followers.size(), 2u);
    EXPECT_EQ(far.waves[0].followers[0].totalFollowerSpawn, 9);
    // Uncapped, 1 + level/10 would give some 200 million bosses.
    EXPECT_EQ(far.waves.back().followers.back().totalFollowerSpawn, 2);
    EXPECT_EQ(far.levelDiamondRewardValue, 4 + 6);
}

// --- The shipped file ---------------------------------------------------------------------------------

class ShippedWavesTest : public testing_support::WorldTest {};

// Counts bosses and ordinary enemies alike, by the numbers planned in the groups rather than by
// enemies placed.
int EnemiesOf(const std::vector<Wave>& waves) {
    int total = 0;
    for (const Wave& wave : waves)
        for (const EnemyDetail& group : wave.followers) total += group.totalFollowerSpawn;
    return total;
}

// Relies on the enum's order, with the bosses after all ordinary kinds; a new ordinary kind must
// go before Boss1. A boss group counts even if its number is 0.
bool HasBoss(const std::vector<Wave>& waves) {
    for (const Wave& wave : waves)
        for (const EnemyDetail& group : wave.followers)
            if (group.enemyType >= EnemyType::Boss1) return true;
    return false;
}

// A band is ten levels. One manager takes every level's set in turn and no frame is run, so only
// the data is tested, not the spawning.
TEST_F(ShippedWavesTest, EveryLevelGetsAPlayableWaveSetThatGrowsBandByBand) {
    DataError error;
    // Loaded here first so that a broken asset stops the test with the reader's message;
    // ApplyWaveSet below gives only true or false.
    ASSERT_NE(LoadWaveDataAsset(&error), nullptr) << error.message();
    auto* manager = engine::GameObject::Create("Level")->AddComponent<EnemyManager>();

    // Enemy totals by the level's last digit, each slot holding the latest band's value.
    int previousBand[10] = {};
    for (int level = 0; level <= 200; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The set must replace the previous one: if waves were appended, level 10's boss would
        // still be there at level 11 and fail the boss check.
        ASSERT_TRUE(ApplyWaveSet(*manager, level));
        ASSERT_FALSE(manager->waves.empty());
        EXPECT_GE(manager->levelDiamondRewardValue, 0);
        for (const Wave& wave : manager->waves) {
            for (const EnemyDetail& group : wave.followers) {
                EXPECT_GE(static_cast<int>(group.enemyType), 0);
                EXPECT_LE(group.enemyType, EnemyType::Boss3);
                EXPECT_GE(group.totalFollowerSpawn, 0);
                // Infinity would pass the >= 0 test alone, so isfinite is needed as well.
                EXPECT_TRUE(std::isfinite(group.totalTimeToSpawn) && group.totalTimeToSpawn >= 0);
            }
        }
        const int enemies = EnemiesOf(manager->waves);
        EXPECT_GT(enemies, 0);
        // The same place in the next band is never easier.
        if (level >= 10) {
            // Level 23 is compared with level 13, not with 22, so a level after a boss may be
            // easier than the one before it. Equal totals pass.
            EXPECT_GE(enemies, previousBand[level % 10]);
        }
        // Must come after the comparison, or each level would be compared with itself.
        previousBand[level % 10] = enemies;
        // Bosses close the bands, the first at the end of the first one.
        EXPECT_EQ(HasBoss(manager->waves), level > 0 && level % 10 == 0);
    }

    // The tutorial: a few of the weakest kind only.
    ASSERT_TRUE(ApplyWaveSet(*manager, 0));
    EXPECT_LE(EnemiesOf(manager->waves), 10);
    for (const Wave& wave : manager->waves)
        for (const EnemyDetail& group : wave.followers) EXPECT_EQ(group.enemyType, EnemyType::Type1);

    ASSERT_TRUE(ApplyWaveSet(*manager, 10));
    EXPECT_EQ(manager->waves.back().followers.back().enemyType, EnemyType::Boss1);
}

// A wave ending on a continuing group has no pause after it, so the next wave follows at once; a level
// whose last wave does that ends its schedule seconds after Play, before the first enemy lands, and the win
// check finds an empty field. No wave of the rule ends that way, nor does any level's last wave; the rule
// still lets its inner odd groups continue.
TEST_F(ShippedWavesTest, NoGeneratedWaveAndNoLevelEndsOnAContinuingGroup) {
    DataError error;
    const auto data = LoadWaveDataAsset(&error);
    ASSERT_NE(data, nullptr) << error.message();

    // Gathered over all levels, so that the checks below cannot pass merely because the rule has
    // stopped setting the flag.
    bool innerContinues = false;
    for (int level = 0; level <= 200; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const WaveSet set = data->ForLevel(level);
        ASSERT_FALSE(set.waves.empty());
        // Needed before back(), which is undefined on an empty list. The reader accepts a level
        // whose last wave is empty, as level 0 of the small file above shows.
        ASSERT_FALSE(set.waves.back().followers.empty());
        EXPECT_FALSE(set.waves.back().followers.back().isContinueSpawn) << "the last wave's last group";

        // Keyed by level number. Only the last wave's end, checked just above, is binding for
        // listed levels.
        if (data->levels.count(level)) continue; // hand-made inner waves may run into the next one
        const WaveSet byRule = data->generated.Generate(level);
        for (size_t w = 0; w < byRule.waves.size(); ++w) {
            const auto& groups = byRule.waves[w].followers;
            ASSERT_FALSE(groups.empty());
            EXPECT_FALSE(groups.back().isContinueSpawn) << "wave " << w;
            // Last groups have just been expected not to continue, so when those checks hold, a
            // true here comes from an inner group.
            for (const EnemyDetail& group : groups) innerContinues = innerContinues || group.isContinueSpawn;
        }
    }
    EXPECT_TRUE(innerContinues) << "the rule no longer lets any group continue";
}

} // namespace
