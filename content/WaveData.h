#pragma once
// The wave sets of every level (content/data/Waves.json): hand-made sets for the first levels and a
// difficulty rule that gives every further level its own, so any level the player reaches can be played.
// The reader refuses a file that breaks a rule the scheduler relies on (known enemy types, counts and
// times not negative, at least one wave and one enemy per level, ...) with one error naming the file, the
// field and the rule. Nothing here throws.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Script/Wave.h"
#include "content/GameDataReader.h"

class EnemyManager;

/// What one level's wave scheduler is given.
struct WaveSet {
    int levelDiamondRewardValue = 0;
    std::vector<Wave> waves;
};

/// The difficulty rule for levels without a hand-made set; `rule` says it in words in the data. With the
/// level number L (integer division throughout):
///   waves = min(maxWaves, baseWaves + L / levelsPerExtraWave), each with
///   groups = min(maxGroups, baseGroups + L / levelsPerExtraGroup); group g of wave w places
///   min(maxEnemiesPerGroup, baseEnemies + L / levelsPerExtraEnemy + extraEnemiesPerWave * w) enemies over
///   that count times secondsPerEnemy, clamped to [minGroupSeconds, maxGroupSeconds], of the kind
///   (L + w + g) mod (number of kinds whose fromLevel <= L) among those kinds; from continueFromLevel on
///   every odd group but a wave's last continues. Every bossEvery-th level closes its last wave with a boss
///   group (the bosses in turn), and the level's diamonds are min(maxReward, baseReward + L /
///   levelsPerExtraReward), plus bossReward on a boss level.
struct WaveRule {
    struct Kind {
        EnemyType enemyType{};
        int fromLevel = 0;
    };

    std::string rule;
    int baseWaves = 1, levelsPerExtraWave = 1, maxWaves = 1;
    int baseGroups = 1, levelsPerExtraGroup = 1, maxGroups = 1;
    int baseEnemies = 1, levelsPerExtraEnemy = 1, extraEnemiesPerWave = 0, maxEnemiesPerGroup = 1;
    float secondsPerEnemy = 0, minGroupSeconds = 0, maxGroupSeconds = 0;
    int continueFromLevel = 0;
    std::vector<Kind> kinds;
    int bossEvery = 0;
    std::vector<EnemyType> bosses;
    int baseBosses = 1, levelsPerExtraBoss = 1, maxBosses = 1;
    float bossGroupSeconds = 0;
    int baseReward = 0, levelsPerExtraReward = 1, maxReward = 0, bossReward = 0;

    /// Level `level`'s set by the rule (a negative level reads as 0).
    WaveSet Generate(int level) const;
};

struct WaveData {
    /// Hand-made sets by level number.
    std::map<int, WaveSet> levels;
    WaveRule generated;

    /// Level `level`'s set: hand-made when listed, else generated (a negative level reads as 0).
    WaveSet ForLevel(int level) const;
};

/// Reads and validates `file`. Returns null and fills `*error` (when given) if the file is missing,
/// unreadable, not JSON, or breaks a rule.
std::shared_ptr<const WaveData> ReadWaveData(const std::filesystem::path& file, DataError* error);

/// The same checks on text already in memory; `fileLabel` becomes DataError::file.
std::shared_ptr<const WaveData> ParseWaveData(std::string_view json, const std::string& fileLabel,
                                              DataError* error);

/// The shipped content/data/Waves.json, read once per process; a failure is logged once and handed to
/// every caller in `*error`.
std::shared_ptr<const WaveData> LoadWaveDataAsset(DataError* error);

/// Fills `waves` and `levelDiamondRewardValue` of `manager` for level number `level` from the shipped data.
/// False (and the manager untouched) when the data cannot be read; the loader has logged why.
bool ApplyWaveSet(EnemyManager& manager, int level);
