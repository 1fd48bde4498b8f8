#pragma once
// Typed, validating reader of the enemy stats (content/data/Enemies.json): one entry per enemy kind, in
// EnemyType order, with its melee or shooter kind, reward type, stats, bullet pool and the length of its
// attack animation. A file that breaks a rule (nine kinds in order, known kind names, positive health,
// speed, range and attack length, no negative damage or reward, a shooter with bullets that move) is
// refused with one error naming the file, the field and the rule. Nothing here throws.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Script/EnemyController.h"
#include "Script/Wave.h"
#include "content/GameDataReader.h"

/// The tuning of one enemy kind.
struct EnemyKindData {
    EnemyType type{};
    EnemyShootingType enemyShootType{};
    RewardType rewardType{};
    EnemyProperties properties;
    /// Bullets each shooter makes at its first frame (0 for melee kinds).
    int bulletPoolSize = 0;
    /// World units per second of those bullets.
    float bulletSpeed = 0;
    /// One pass of the attack animation; its hit event paces the attacks.
    float attackSeconds = 1;
};

/// Every enemy kind, indexed by EnemyType value.
struct EnemyData {
    std::vector<EnemyKindData> kinds;
};

/// Reads and validates `file`. Returns null and fills `*error` (when given) if the file is missing,
/// unreadable, not JSON, or breaks a rule.
std::shared_ptr<EnemyData> ReadEnemyData(const std::filesystem::path& file, DataError* error);

/// The same checks on text already in memory; `fileLabel` becomes DataError::file.
std::shared_ptr<EnemyData> ParseEnemyData(std::string_view json, const std::string& fileLabel,
                                          DataError* error);

/// The shipped stats, read once per process and shared. A failure is logged once, remembered and handed
/// to every caller in `*error`.
std::shared_ptr<const EnemyData> LoadEnemyDataAsset(DataError* error);
