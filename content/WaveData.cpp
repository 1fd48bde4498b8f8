/*
 * Turns the wave JSON into checked records and works out from them what a given level spawns.
 * Parsing goes top down through Checker: the document, its hand-made levels, their waves and
 * groups, then the generated rule; the first refusal ends the walk by passing false back up. A
 * lookup takes the hand-made set when the level has one and otherwise computes one from the rule,
 * without randomness, so the same level gives the same set. The loaded data is shared and const,
 * while callers get a WaveSet of their own, which ApplyWaveSet moves into the manager.
 */
#include "content/WaveData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Script/EnemyManager.h"
#include "content/DataReading.h"

namespace {

using content::DescribeJson;
using content::Indexed;
using content::Member;
using nlohmann::json;

// Builds the list shown in the unknown-type message. The loop relies on the enum values running
// without gaps from 0 to Boss3; a type added after Boss3 would be missing from the message until
// this bound moves.
std::string KnownTypes() {
    std::string names;
    for (int i = 0; i <= static_cast<int>(EnemyType::Boss3); ++i)
        names += (names.empty() ? "" : ", ") + std::string(EnemyTypeName(static_cast<EnemyType>(i)));
    return names;
}

// Walks the document, fills the records and stops at the first broken rule.
class Checker : content::FieldChecker {
public:
    using FieldChecker::FieldChecker;

    // A document that is not an object is refused here under the label "(document)", because the
    // path passed on below is empty and would name nothing. The levels are read before the rule,
    // so with errors in both the one in the levels is reported.
    bool Root(const json& root, WaveData& out) {
        if (!root.is_object()) return Fail("(document)", "expected an object, found " + DescribeJson(root));
        if (!Object(root, "", {"levels", "generated"}) || !List(root, "", "levels")) return false;
        const json& levels = root.at("levels");
        for (size_t i = 0; i < levels.size(); ++i) {
            if (!Level(levels[i], Indexed("levels", i), out)) return false;
        }
        return Rule(root.at("generated"), "generated", out.generated);
    }

private:
    bool Seconds(const json& object, const std::string& path, const char* name, float& out) {
        return Float(object, path, name, out, Sign::NotNegative, "a time must not be negative");
    }

    // Tells two failures apart: a string that names no type gets the list of known names, and any
    // other JSON value gets a description of what was found.
    bool Type(const json& value, const std::string& field, EnemyType& out) {
        if (value.is_string()) {
            const std::string name = value.get<std::string>();
            if (ParseEnemyType(name, out)) return true;
            return Fail(field, "unknown enemy type \"" + name + "\" (known: " + KnownTypes() + ")");
        }
        return Fail(field, "expected an enemy type name, found " + DescribeJson(value));
    }

    bool Group(const json& value, const std::string& path, EnemyDetail& out) {
        return Object(value, path,
                      {"isContinueSpawn", "enemyType", "totalFollowerSpawn", "totalTimeToSpawn"}) &&
               Bool(value, path, "isContinueSpawn", out.isContinueSpawn) &&
               Type(value.at("enemyType"), Member(path, "enemyType"), out.enemyType) &&
               Int(value, path, "totalFollowerSpawn", out.totalFollowerSpawn, 0,
                   "a count must not be negative") &&
               Seconds(value, path, "totalTimeToSpawn", out.totalTimeToSpawn);
    }

    // Sizes the list first so that each group is read straight into its own slot. An empty
    // "followers" list passes here: a wave without groups is allowed as long as another wave of
    // the level brings enemies, which Level checks over the whole set.
    bool WaveRecord(const json& value, const std::string& path, Wave& out) {
        if (!Object(value, path, {"followers"}) || !List(value, path, "followers")) return false;
        const json& groups = value.at("followers");
        out.followers.resize(groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!Group(groups[i], Indexed(Member(path, "followers"), i), out.followers[i])) return false;
        }
        return true;
    }

    // Reads into a local set and hands it to `out` as the last step, so a level that breaks a rule
    // leaves no half-read entry in the map.
    bool Level(const json& value, const std::string& path, WaveData& out) {
        int level = 0;
        WaveSet set;
        if (!Object(value, path, {"level", "levelDiamondRewardValue", "waves"}) ||
            !Int(value, path, "level", level, 0, "a level number must not be negative") ||
            !Int(value, path, "levelDiamondRewardValue", set.levelDiamondRewardValue, 0,
                 "a reward must not be negative") ||
            !List(value, path, "waves"))
            return false;
        // Needed because emplace keeps the existing entry: without this check a second record for
        // the same level would be dropped silently.
        if (out.levels.count(level))
            return Fail(Member(path, "level"), "level " + std::to_string(level) + " is listed twice");
        const json& waves = value.at("waves");
        const std::string wavesPath = Member(path, "waves");
        if (waves.empty()) return Fail(wavesPath, "a level needs at least one wave");
        set.waves.resize(waves.size());
        // Summed in 64 bits, since each count may be as large as an int allows and two groups of
        // 2,000,000,000 would already overflow one.
        int64_t enemies = 0;
        for (size_t i = 0; i < waves.size(); ++i) {
            if (!WaveRecord(waves[i], Indexed(wavesPath, i), set.waves[i])) return false;
            for (const EnemyDetail& group : set.waves[i].followers) enemies += group.totalFollowerSpawn;
        }
        // With nothing to fight the level would be won at its first check.
        if (enemies == 0) return Fail(wavesPath, "a level needs at least one enemy");
        out.levels.emplace(level, std::move(set));
        return true;
    }

    // At least one kind must have fromLevel 0, which also refuses an empty list. With kinds from
    // levels 3 and 5 alone, a generated level 0, 1 or 2 would have no kind to choose from.
    bool Kinds(const json& object, const std::string& path, WaveRule& out) {
        if (!List(object, path, "kinds")) return false;
        const json& kinds = object.at("kinds");
        const std::string kindsPath = Member(path, "kinds");
        bool fromStart = false;
        out.kinds.resize(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            const std::string at = Indexed(kindsPath, i);
            WaveRule::Kind& kind = out.kinds[i];
            if (!Object(kinds[i], at, {"enemyType", "fromLevel"}) ||
                !Type(kinds[i].at("enemyType"), Member(at, "enemyType"), kind.enemyType) ||
                !Int(kinds[i], at, "fromLevel", kind.fromLevel, 0, "a level number must not be negative"))
                return false;
            fromStart = fromStart || kind.fromLevel == 0;
        }
        if (!fromStart) return Fail(kindsPath, "some kind must be there from level 0");
        return true;
    }

    // Reads `out.bossEvery`, so Rule must have filled that field before calling this. An empty
    // list is accepted when bossEvery is 0.
    bool Bosses(const json& object, const std::string& path, WaveRule& out) {
        if (!List(object, path, "bosses")) return false;
        const json& bosses = object.at("bosses");
        const std::string bossesPath = Member(path, "bosses");
        out.bosses.resize(bosses.size());
        for (size_t i = 0; i < bosses.size(); ++i) {
            if (!Type(bosses[i], Indexed(bossesPath, i), out.bosses[i])) return false;
        }
        if (out.bossEvery > 0 && out.bosses.empty())
            return Fail(bossesPath, "boss levels (bossEvery above 0) need at least one boss");
        return true;
    }

    // A capped quantity: base at least `minimum`, a step every `levels` levels (at least 1), a cap not
    // below the base.
    bool Growth(const json& value, const std::string& path, const char* base, const char* every,
                const char* cap, int minimum, int& baseOut, int& everyOut, int& capOut) {
        const std::string rule = "must be at least " + std::to_string(minimum);
        if (!Int(value, path, base, baseOut, minimum, rule.c_str()) ||
            !Int(value, path, every, everyOut, 1, "must be at least 1") ||
            !Int(value, path, cap, capOut, minimum, rule.c_str()))
            return false;
        // With baseWaves 5 and maxWaves 3 this fails on maxWaves and quotes both numbers; equal
        // values pass and give a quantity that does not grow.
        if (capOut < baseOut)
            return Fail(Member(path, cap), "must not be below " + std::string(base) + " (" +
                                               std::to_string(baseOut) + "), found " +
                                               std::to_string(capOut));
        return true;
    }

    // Reads the fields in groups, so the error reported is the first in this order, not in the
    // order of the file. Checks that compare two fields come after both have been read.
    bool Rule(const json& value, const std::string& path, WaveRule& out) {
        if (!Object(value, path,
                    {"rule",
                     "baseWaves",
                     "levelsPerExtraWave",
                     "maxWaves",
                     "baseGroups",
                     "levelsPerExtraGroup",
                     "maxGroups",
                     "baseEnemies",
                     "levelsPerExtraEnemy",
                     "extraEnemiesPerWave",
                     "maxEnemiesPerGroup",
                     "secondsPerEnemy",
                     "minGroupSeconds",
                     "maxGroupSeconds",
                     "continueFromLevel",
                     "kinds",
                     "bossEvery",
                     "bosses",
                     "baseBosses",
                     "levelsPerExtraBoss",
                     "maxBosses",
                     "bossGroupSeconds",
                     "baseReward",
                     "levelsPerExtraReward",
                     "maxReward",
                     "bossReward"}))
            return false;
        const json& rule = value.at("rule");
        if (!rule.is_string() || rule.get<std::string>().empty())
            return Fail(Member(path, "rule"),
                        "expected the rule in words (a text that is not empty), found " + DescribeJson(rule));
        out.rule = rule.get<std::string>();

        if (!Growth(value, path, "baseWaves", "levelsPerExtraWave", "maxWaves", 1, out.baseWaves,
                    out.levelsPerExtraWave, out.maxWaves) ||
            !Growth(value, path, "baseGroups", "levelsPerExtraGroup", "maxGroups", 1, out.baseGroups,
                    out.levelsPerExtraGroup, out.maxGroups) ||
            !Growth(value, path, "baseEnemies", "levelsPerExtraEnemy", "maxEnemiesPerGroup", 1,
                    out.baseEnemies, out.levelsPerExtraEnemy, out.maxEnemiesPerGroup) ||
            !Int(value, path, "extraEnemiesPerWave", out.extraEnemiesPerWave, 0,
                 "a count must not be negative"))
            return false;

        if (!Seconds(value, path, "secondsPerEnemy", out.secondsPerEnemy) ||
            !Seconds(value, path, "minGroupSeconds", out.minGroupSeconds) ||
            !Seconds(value, path, "maxGroupSeconds", out.maxGroupSeconds))
            return false;
        // Generate uses the two as the bounds of a clamp, which needs the lower one not to exceed
        // the upper. Equal bounds are fine and give every ordinary group the same duration.
        if (out.maxGroupSeconds < out.minGroupSeconds)
            return Fail(Member(path, "maxGroupSeconds"), "must not be below minGroupSeconds");

        if (!Int(value, path, "continueFromLevel", out.continueFromLevel, 0,
                 "a level number must not be negative") ||
            !Kinds(value, path, out))
            return false;

        // bossEvery has to come before Bosses, which uses it to decide whether an empty list is
        // acceptable.
        if (!Int(value, path, "bossEvery", out.bossEvery, 0, "must not be negative (0: no boss levels)") ||
            !Bosses(value, path, out) ||
            !Growth(value, path, "baseBosses", "levelsPerExtraBoss", "maxBosses", 1, out.baseBosses,
                    out.levelsPerExtraBoss, out.maxBosses) ||
            !Seconds(value, path, "bossGroupSeconds", out.bossGroupSeconds))
            return false;

        // The minimum is 0 here, unlike the 1 used for waves, groups, enemies and bosses, so a
        // level may pay nothing.
        return Growth(value, path, "baseReward", "levelsPerExtraReward", "maxReward", 0, out.baseReward,
                      out.levelsPerExtraReward, out.maxReward) &&
               Int(value, path, "bossReward", out.bossReward, 0, "a reward must not be negative");
    }
};

/// min(cap, base + level / every) without overflow; the reader keeps every >= 1 and cap >= base.
int64_t Grown(int base, int64_t level, int every, int cap) {
    // With base 2, every 3 and cap 5, level 7 gives 2 + 7 / 3 = 4, and level 12 gives 6, cut to 5.
    // The inner max avoids a division by zero for a rule filled in by code instead of the reader.
    return std::min<int64_t>(cap, static_cast<int64_t>(base) + level / std::max(every, 1));
}

} // namespace

WaveSet WaveRule::Generate(int level) const {
    // Held in 64 bits so that sums such as L + w + g cannot overflow for levels near the int
    // limit.
    const int64_t L = std::max(level, 0);
    WaveSet set;

    // The kinds available at this level, in the order of the data; that order decides the rotation
    // below.
    std::vector<EnemyType> open;
    for (const Kind& kind : kinds)
        if (kind.fromLevel <= L) open.push_back(kind.enemyType);
    if (open.empty()) open.push_back(EnemyType::Type1); // the reader requires a kind from level 0

    // At least one wave and one group are kept even for a rule that did not pass the reader, so
    // `set.waves.back()` further down has an element to return.
    const int64_t waveCount = std::max<int64_t>(1, Grown(baseWaves, L, levelsPerExtraWave, maxWaves));
    const int64_t groupCount = std::max<int64_t>(1, Grown(baseGroups, L, levelsPerExtraGroup, maxGroups));
    // Left uncapped on purpose of the formula: the cap applies after the extra per wave is added.
    // With baseEnemies 4, levelsPerExtraEnemy 5 and level 10 this is 6; an extra of 2 per wave
    // makes 12 in wave 3, and a cap of 10 then gives 10.
    const int64_t enemiesBase = static_cast<int64_t>(baseEnemies) + L / std::max(levelsPerExtraEnemy, 1);
    set.waves.resize(static_cast<size_t>(waveCount));
    for (int64_t w = 0; w < waveCount; ++w) {
        auto& groups = set.waves[static_cast<size_t>(w)].followers;
        for (int64_t g = 0; g < groupCount; ++g) {
            EnemyDetail group;
            const int64_t count =
                std::min<int64_t>(maxEnemiesPerGroup, enemiesBase + extraEnemiesPerWave * w);
            group.totalFollowerSpawn = static_cast<int>(std::max<int64_t>(count, 1));
            // Ten enemies at 0.5 seconds each take 5 seconds, raised to 6 if minGroupSeconds is 6.
            // The inner max keeps the upper bound from falling below the lower one, for which
            // std::clamp is undefined.
            group.totalTimeToSpawn =
                std::clamp(static_cast<float>(group.totalFollowerSpawn) * secondsPerEnemy, minGroupSeconds,
                           std::max(minGroupSeconds, maxGroupSeconds));
            // Neighbouring groups, waves and levels each shift the choice by one. At level 4, wave
            // 1, group 0 with three open kinds, 5 % 3 picks index 2.
            group.enemyType = open[static_cast<size_t>((L + w + g) % static_cast<int64_t>(open.size()))];
            // A wave never ends on a continuing group: its last group keeps its pause, so the waves stay
            // apart and the schedule outlasts the first landings.
            group.isContinueSpawn = L >= continueFromLevel && g % 2 == 1 && g + 1 < groupCount;
            groups.push_back(group);
        }
    }

    // The test on bossEvery comes first because the remainder by zero is undefined. L > 0 keeps
    // level 0 out, as 0 is a multiple of everything.
    const bool bossLevel = bossEvery > 0 && !bosses.empty() && L > 0 && L % bossEvery == 0;
    if (bossLevel) {
        EnemyDetail boss;
        // Subtracting 1 gives the first boss level the first boss: with bossEvery 5 and two
        // bosses, levels 5, 10 and 15 take indexes 0, 1 and 0.
        boss.enemyType =
            bosses[static_cast<size_t>((L / bossEvery - 1) % static_cast<int64_t>(bosses.size()))];
        // Grows with the level number, not with the number of boss levels passed: base 1 and one
        // more per 10 levels give 3 at level 20, before the cap.
        boss.totalFollowerSpawn = static_cast<int>(Grown(baseBosses, L, levelsPerExtraBoss, maxBosses));
        boss.totalTimeToSpawn = bossGroupSeconds;
        set.waves.back().followers.push_back(boss);
    }

    // The boss bonus is added after the cap, so maxReward 100 and bossReward 50 can pay 150. The
    // sum may exceed an int, hence the wide type and the clamp that follows.
    int64_t reward = Grown(baseReward, L, levelsPerExtraReward, maxReward) + (bossLevel ? bossReward : 0);
    set.levelDiamondRewardValue = static_cast<int>(std::clamp<int64_t>(reward, 0, INT_MAX));
    return set;
}

// The level is raised to 0 before the lookup, so a negative one also finds a hand-made level 0.
// The result is a copy, which the caller may change without touching the stored data.
WaveSet WaveData::ForLevel(int level) const {
    level = std::max(level, 0);
    if (auto it = levels.find(level); it != levels.end()) return it->second;
    return generated.Generate(level);
}

// Checker reports into `found`, and its bool result tells ParseData whether the document was
// accepted.
std::shared_ptr<const WaveData> ParseWaveData(std::string_view text, const std::string& fileLabel,
                                              DataError* error) {
    return content::ParseData<WaveData>(
        text, fileLabel, error,
        [](const json& root, WaveData& data, DataError& found) { return Checker(found).Root(root, data); });
}

std::shared_ptr<const WaveData> ReadWaveData(const std::filesystem::path& file, DataError* error) {
    return content::ReadData(file, error, ParseWaveData);
}

// The static local is initialised on the first call, and later calls reuse its outcome, failed or
// not; editing the JSON while the program runs has no effect here.
std::shared_ptr<const WaveData> LoadWaveDataAsset(DataError* error) {
    static const auto loaded = content::LoadedAsset<std::shared_ptr<const WaveData>>::Load(
        TOWER_CONTENT_DIR "/data/Waves.json", ReadWaveData);
    return loaded.Get(error);
}

bool ApplyWaveSet(EnemyManager& manager, int level) {
    const std::shared_ptr<const WaveData> data = LoadWaveDataAsset(nullptr);
    if (!data) return false;
    WaveSet set = data->ForLevel(level);
    // `set` is a local copy, so moving its waves out leaves the shared data intact for the next
    // call.
    manager.waves = std::move(set.waves);
    manager.levelDiamondRewardValue = set.levelDiamondRewardValue;
    return true;
}
