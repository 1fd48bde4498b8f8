#pragma once
// Typed, validating reader of the four defence tables (content/data/SandData.json, LavaData.json,
// WallData.json, SpikeData.json): the defence a table is for and one entry per defence level, entry 0 the
// not-bought state. A table that breaks a rule the game relies on (level 0 and at least one bought level,
// entries in level order, a type that matches its file and is no Energy Booster, no negative value or
// price, a Sand divisor above 0) is refused with one message naming the file, the field and the rule.
// Nothing here throws.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Script/DefenceData.h"
#include "Script/DefenceType.h"
#include "content/GameDataReader.h"

/// Reads and validates `file`, the table of defence `expected`. Returns null and fills `*error` (when given)
/// if the file is missing, unreadable, not JSON, or breaks a rule.
std::shared_ptr<DefenceData> ReadDefenceData(const std::filesystem::path& file, DefenceType expected,
                                             DataError* error);

/// The same checks on text already in memory; `fileLabel` becomes DataError::file.
std::shared_ptr<DefenceData> ParseDefenceData(std::string_view json, const std::string& fileLabel,
                                              DefenceType expected, DataError* error);

/// The shipped table of `type` (Sand, Lava, Wall or Spike), read once per process and shared by every
/// scene. Null after a failure, which is logged once and handed to every caller in `*error` (when given);
/// null for EnergyBooster, which has no table.
std::shared_ptr<DefenceData> LoadDefenceDataAsset(DefenceType type, DataError* error);
