/*
 * Turns the game data JSON into a GameData record, checking each value as it is stored. Checker
 * descends from Root through the guns, their levels and steps, carrying a path so that a failure
 * can name the exact field; the first false travels straight back up and ends the walk. Parsing
 * from text, reading a file and loading the installed asset all end in this same walk, so they
 * enforce the same rules.
 */
#include "content/GameDataReader.h"

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/DataReading.h"

namespace {

using content::DescribeJson;
using content::Indexed;
using content::Member;
using nlohmann::json;

constexpr size_t kGunCount = 6;         // one table per gun type, BulletBuilding to GrenadeBuilding
constexpr size_t kBuildingRowCount = 4; // building levels 1 to 4; level 5 keeps level 4's row

// Used only in error text, indexed by position. Raising kGunCount without adding a name leaves a
// null entry, which would break the message built in Gun.
const char* const kGunNames[kGunCount] = {"BulletBuilding", "LaserBuilding",  "FireBuilding",
                                          "TeslaBuilding",  "ChakriBuilding", "GrenadeBuilding"};

// Walks the document, fills the records and stops at the first broken rule.
class Checker : public content::FieldChecker {
public:
    using FieldChecker::FieldChecker;

    // Runs left to right and stops at the first failure, so the object check comes before any
    // field is read. INT_MIN as the lower bound admits every int, which is why level has no rule
    // text. A health of 0 fails, an upgradeCost of 0 passes.
    bool BuildingRow(const json& value, const std::string& path, buildingData& out) {
        return Object(value, path, {"level", "health", "upgradeCost"}) &&
               Int(value, path, "level", out.level, INT_MIN, "") &&
               Int(value, path, "health", out.health, 1, "must be above 0") &&
               Int(value, path, "upgradeCost", out.upgradeCost, 0, "a price must not be negative");
    }

    bool BuildingRows(const json& rows, const std::string& path, std::vector<buildingData>& out) {
        // Sized up front so each row is filled in place; an empty list succeeds and leaves no
        // rows. After a failure the later rows keep their defaults.
        out.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!BuildingRow(rows[i], Indexed(path, i), out[i])) return false;
        }
        return true;
    }

    // Damage may be 0, but fireRate must be above 0.
    bool Step(const json& value, const std::string& path, weaponDetailLevelData& out) {
        return Object(value, path, {"level", "damage", "fireRate", "upgradeCost"}) &&
               Int(value, path, "level", out.level, INT_MIN, "") &&
               Int(value, path, "damage", out.damage, 0, "must not be negative") &&
               Float(value, path, "fireRate", out.fireRate, Sign::Positive) &&
               Int(value, path, "upgradeCost", out.upgradeCost, 0, "a price must not be negative");
    }

    bool GunLevel(const json& value, const std::string& path, weaponLevelData& out) {
        // Key and list type are checked before value.at, which throws when the key is missing.
        if (!Object(value, path, {"weaponLevelDetailData"}) || !List(value, path, "weaponLevelDetailData"))
            return false;
        const json& steps = value.at("weaponLevelDetailData");
        const std::string stepsPath = Member(path, "weaponLevelDetailData");
        // Guarantees that every accepted gun level has a first step to read.
        if (steps.empty()) return Fail(stepsPath, "a gun level needs at least one step");
        out.weaponLevelDetailData.resize(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            if (!Step(steps[i], Indexed(stepsPath, i), out.weaponLevelDetailData[i])) return false;
        }
        return true;
    }

    bool Gun(const json& value, const std::string& path, size_t index, weaponData& out) {
        if (!Object(value, path, {"gunType", "gunUnlockCost", "levelData", "buildData"})) return false;

        // The position decides which gun a table is for; a gunType that disagrees means rows were moved.
        int gunType = 0;
        // Any int is let through here so that a mismatch gets the fuller message below. With the
        // laser table moved to position 2, it reads "expected 2 (FireBuilding) at this position,
        // found 1". The cast to BuildingType comes after the comparison, so only 0 to 5 reach it.
        if (!Int(value, path, "gunType", gunType, INT_MIN, "")) return false;
        if (gunType != static_cast<int>(index))
            return Fail(Member(path, "gunType"), "expected " + std::to_string(index) + " (" +
                                                     kGunNames[index] + ") at this position, found " +
                                                     std::to_string(gunType));
        out.gunType = static_cast<BuildingType>(gunType);

        if (!Int(value, path, "gunUnlockCost", out.gunUnlockCost, 0, "a price must not be negative"))
            return false;

        if (!List(value, path, "levelData")) return false;
        const json& levels = value.at("levelData");
        const std::string levelsPath = Member(path, "levelData");
        if (levels.empty()) return Fail(levelsPath, "a gun needs at least one gun level");
        out.levelData.resize(levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            if (!GunLevel(levels[i], Indexed(levelsPath, i), out.levelData[i])) return false;
        }

        if (!List(value, path, "buildData")) return false;
        const json& rows = value.at("buildData");
        const std::string rowsPath = Member(path, "buildData");
        // The exact count applies to a gun's own rows; the list at the top of the document goes
        // through BuildingRows with no count check.
        if (rows.size() != kBuildingRowCount)
            return Fail(rowsPath, "expected " + std::to_string(kBuildingRowCount) + " building rows, found " +
                                      std::to_string(rows.size()));
        return BuildingRows(rows, rowsPath, out.buildData);
    }

    bool Root(const json& root, GameData& out) {
        if (!root.is_object()) return Fail("(document)", "expected an object, found " + DescribeJson(root));
        if (!Object(root, "",
                    {"buildingPrice", "energyFillValue", "energyBoosterUnlockCost", "selectWeaponValue",
                     "buildData", "weapons"}))
            return false;
        if (!Int(root, "", "buildingPrice", out.buildingPrice, 0, "a price must not be negative") ||
            !Float(root, "", "energyFillValue", out.energyFillValue, Sign::NotNegative) ||
            !Int(root, "", "energyBoosterUnlockCost", out.energyBoosterUnlockCost, 0,
                 "a price must not be negative") ||
            !Int(root, "", "selectWeaponValue", out.selectWeaponValue, 0, "a price must not be negative"))
            return false;

        if (!List(root, "", "buildData") || !BuildingRows(root.at("buildData"), "buildData", out.buildData))
            return false;

        if (!List(root, "", "weapons")) return false;
        const json& guns = root.at("weapons");
        // Checked before the loop, which keeps every index passed to Gun inside kGunNames.
        if (guns.size() != kGunCount)
            return Fail("weapons", "expected " + std::to_string(kGunCount) +
                                       " weapons (one per gun type), found " + std::to_string(guns.size()));
        out.weapons.resize(guns.size());
        for (size_t i = 0; i < guns.size(); ++i) {
            if (!Gun(guns[i], Indexed("weapons", i), i, out.weapons[i])) return false;
        }
        return true;
    }
};

} // namespace

// Reads like "GameData.json: weapons: expected 6 weapons (one per gun type), found 5", with the
// label or path the caller gave in front.
std::string DataError::message() const { return file + ": " + field + ": " + rule; }

std::shared_ptr<GameData> ParseGameData(std::string_view text, const std::string& fileLabel,
                                        DataError* error) {
    return content::ParseData<GameData>(
        text, fileLabel, error,
        [](const json& root, GameData& data, DataError& found) { return Checker(found).Root(root, data); });
}

std::shared_ptr<GameData> ReadGameData(const std::filesystem::path& file, DataError* error) {
    return content::ReadData(file, error, ParseGameData);
}

// The file is read once, so edits made while the program runs are not picked up. The record is
// shared and not const: a change made through one holder is seen by all the others.
std::shared_ptr<GameData> LoadGameDataAsset(DataError* error) {
    // Read on first use (thread-safe local static), then shared by every holder for the rest of the process.
    static const auto loaded = content::LoadedAsset<std::shared_ptr<GameData>>::Load(
        TOWER_CONTENT_DIR "/data/GameData.json", ReadGameData);
    // The error pointer goes to Get, not Load, because Load runs once while each call brings its
    // own pointer.
    return loaded.Get(error);
}
