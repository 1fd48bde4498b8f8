#pragma once
// Typed, validating reader of the game-data asset (content/data/GameData.json). A file that breaks a rule
// the game relies on (six guns, four building rows per gun, at least one gun level and one step, no negative
// price, a positive fire rate and health, ...) is refused with one error naming the file, the field and the
// rule, so a bad table stops start-up instead of being read out of bounds later. Nothing here throws.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Script/GameData.h"

/// What is wrong with a data file, and where.
struct DataError {
    std::string file;  // the path or label as the caller gave it
    std::string field; // e.g. "weapons[4].levelData[1].weaponLevelDetailData"
    std::string rule;  // e.g. "a gun level needs at least one step"

    /// "<file>: <field>: <rule>", the one line the log gets.
    std::string message() const;
};

/// Reads and validates `file`. Returns null and fills `*error` (when given) if the file is missing,
/// unreadable, not JSON, or breaks a rule.
std::shared_ptr<GameData> ReadGameData(const std::filesystem::path& file, DataError* error);

/// The same checks on text already in memory; `fileLabel` becomes DataError::file.
std::shared_ptr<GameData> ParseGameData(std::string_view json, const std::string& fileLabel,
                                        DataError* error);

/// The shipped asset, read once per process: every caller gets the same object (the game replaces its
/// energyFillValue in memory and every holder must see that). A failure is logged once, remembered and
/// handed to every caller in `*error`.
std::shared_ptr<GameData> LoadGameDataAsset(DataError* error);
