#include "content/GameDataReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/DescribeJson.h"
#include "engine/core/Debug.h"

namespace {

using content::DescribeJson;
using nlohmann::json;

constexpr size_t kGunCount = 6;         // one table per gun type, BulletBuilding to GrenadeBuilding
constexpr size_t kBuildingRowCount = 4; // building levels 1 to 4; level 5 keeps level 4's row

const char* const kGunNames[kGunCount] = {"BulletBuilding", "LaserBuilding",  "FireBuilding",
                                          "TeslaBuilding",  "ChakriBuilding", "GrenadeBuilding"};

std::string Indexed(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string Member(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

// Walks the document, fills the records and stops at the first broken rule.
class Checker {
public:
    explicit Checker(DataError& error) : error_(error) {}

    bool Fail(std::string field, std::string rule) {
        error_.field = std::move(field);
        error_.rule = std::move(rule);
        return false;
    }

    bool Object(const json& value, const std::string& path, std::initializer_list<const char*> fields) {
        if (!value.is_object()) return Fail(path, "expected an object, found " + DescribeJson(value));
        for (const auto& item : value.items()) {
            bool known = false;
            for (const char* name : fields) known = known || item.key() == name;
            if (!known) return Fail(Member(path, item.key().c_str()), "unknown field");
        }
        for (const char* name : fields) {
            if (!value.contains(name)) return Fail(Member(path, name), "missing");
        }
        return true;
    }

    bool Int(const json& object, const std::string& path, const char* name, int& out, long long minimum,
             const char* belowRule) {
        const json& value = object.at(name);
        const std::string field = Member(path, name);
        if (!value.is_number_integer())
            return Fail(field, "expected a whole number, found " + DescribeJson(value));
        if (value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX)
            return Fail(field, "too large, found " + value.dump());
        const long long number = value.get<long long>();
        if (number < INT_MIN || number > INT_MAX) return Fail(field, "out of range, found " + value.dump());
        if (number < minimum) return Fail(field, std::string(belowRule) + ", found " + value.dump());
        out = static_cast<int>(number);
        return true;
    }

    bool Float(const json& object, const std::string& path, const char* name, float& out, bool positive) {
        const json& value = object.at(name);
        const std::string field = Member(path, name);
        if (!value.is_number()) return Fail(field, "expected a number, found " + DescribeJson(value));
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
            return Fail(field, "out of range, found " + value.dump());
        if (positive && !(number > 0)) return Fail(field, "must be above 0, found " + value.dump());
        if (!positive && number < 0) return Fail(field, "must not be negative, found " + value.dump());
        out = static_cast<float>(number);
        return true;
    }

    bool List(const json& object, const std::string& path, const char* name) {
        const json& value = object.at(name);
        if (!value.is_array())
            return Fail(Member(path, name), "expected a list, found " + DescribeJson(value));
        return true;
    }

    bool BuildingRow(const json& value, const std::string& path, buildingData& out) {
        return Object(value, path, {"level", "health", "upgradeCost"}) &&
               Int(value, path, "level", out.level, INT_MIN, "") &&
               Int(value, path, "health", out.health, 1, "must be above 0") &&
               Int(value, path, "upgradeCost", out.upgradeCost, 0, "a price must not be negative");
    }

    bool BuildingRows(const json& rows, const std::string& path, std::vector<buildingData>& out) {
        out.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!BuildingRow(rows[i], Indexed(path, i), out[i])) return false;
        }
        return true;
    }

    bool Step(const json& value, const std::string& path, weaponDetailLevelData& out) {
        return Object(value, path, {"level", "damage", "fireRate", "upgradeCost"}) &&
               Int(value, path, "level", out.level, INT_MIN, "") &&
               Int(value, path, "damage", out.damage, 0, "must not be negative") &&
               Float(value, path, "fireRate", out.fireRate, true) &&
               Int(value, path, "upgradeCost", out.upgradeCost, 0, "a price must not be negative");
    }

    bool GunLevel(const json& value, const std::string& path, weaponLevelData& out) {
        if (!Object(value, path, {"weaponLevelDetailData"}) || !List(value, path, "weaponLevelDetailData"))
            return false;
        const json& steps = value.at("weaponLevelDetailData");
        const std::string stepsPath = Member(path, "weaponLevelDetailData");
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
            !Float(root, "", "energyFillValue", out.energyFillValue, false) ||
            !Int(root, "", "energyBoosterUnlockCost", out.energyBoosterUnlockCost, 0,
                 "a price must not be negative") ||
            !Int(root, "", "selectWeaponValue", out.selectWeaponValue, 0, "a price must not be negative"))
            return false;

        if (!List(root, "", "buildData") || !BuildingRows(root.at("buildData"), "buildData", out.buildData))
            return false;

        if (!List(root, "", "weapons")) return false;
        const json& guns = root.at("weapons");
        if (guns.size() != kGunCount)
            return Fail("weapons", "expected " + std::to_string(kGunCount) +
                                       " weapons (one per gun type), found " + std::to_string(guns.size()));
        out.weapons.resize(guns.size());
        for (size_t i = 0; i < guns.size(); ++i) {
            if (!Gun(guns[i], Indexed("weapons", i), i, out.weapons[i])) return false;
        }
        return true;
    }

private:
    DataError& error_;
};

// nlohmann's parse errors read "[json.exception.parse_error.101] parse error at line 3, column 7: ...";
// split that into a position for the field and the reason for the rule.
void DescribeParseError(const std::string& what, DataError& error) {
    std::string text = what;
    if (const size_t bracket = text.find("] ");
        text.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
        text = text.substr(bracket + 2);
    const std::string at = "parse error at ";
    if (const size_t colon = text.find(": "); text.rfind(at, 0) == 0 && colon != std::string::npos) {
        error.field = text.substr(at.size(), colon - at.size());
        error.rule = "not valid JSON: " + text.substr(colon + 2);
    } else {
        error.field = "(document)";
        error.rule = "not valid JSON: " + text;
    }
}

std::shared_ptr<GameData> Refuse(DataError* error, const DataError& found) {
    if (error) *error = found;
    return nullptr;
}

} // namespace

std::string DataError::message() const { return file + ": " + field + ": " + rule; }

std::shared_ptr<GameData> ParseGameData(std::string_view text, const std::string& fileLabel,
                                        DataError* error) {
    DataError found{fileLabel, "", ""};
    try {
        json root;
        try {
            root = json::parse(text.begin(), text.end());
        } catch (const json::exception& e) { // syntax errors, and numbers too large for a double
            DescribeParseError(e.what(), found);
            return Refuse(error, found);
        }
        auto data = std::make_shared<GameData>();
        if (!Checker(found).Root(root, *data)) return Refuse(error, found);
        return data;
    } catch (const std::exception& e) {
        // Only an allocation failure or a checker slip can get here; either way the asset is unusable.
        found.field = found.field.empty() ? "(document)" : found.field;
        found.rule = std::string("cannot be read: ") + e.what();
        return Refuse(error, found);
    }
}

std::shared_ptr<GameData> ReadGameData(const std::filesystem::path& file, DataError* error) {
    DataError found{file.string(), "(file)", ""};
    try {
        std::error_code ec;
        const auto status = std::filesystem::status(file, ec);
        if (!std::filesystem::exists(status)) {
            found.rule = "file not found";
            return Refuse(error, found);
        }
        if (!std::filesystem::is_regular_file(status)) {
            found.rule = "not a regular file";
            return Refuse(error, found);
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            found.rule = "cannot be read";
            return Refuse(error, found);
        }
        return ParseGameData(text.str(), found.file, error);
    } catch (const std::exception& e) {
        found.rule = std::string("cannot be read: ") + e.what();
        return Refuse(error, found);
    }
}

std::shared_ptr<GameData> LoadGameDataAsset(DataError* error) {
    struct Loaded {
        std::shared_ptr<GameData> data;
        DataError error;
    };
    // Read on first use (thread-safe local static), then shared by every holder for the rest of the process.
    static const Loaded loaded = [] {
        Loaded result;
        result.data = ReadGameData(TOWER_CONTENT_DIR "/data/GameData.json", &result.error);
        if (!result.data) engine::Debug::LogError(result.error.message());
        return result;
    }();
    if (!loaded.data && error) *error = loaded.error;
    return loaded.data;
}
