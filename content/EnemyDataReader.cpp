#include "content/EnemyDataReader.h"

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

constexpr size_t kKindCount = 9; // Type1 to Type6, Boss1 to Boss3

const char* const kKindNames[kKindCount] = {"Type1", "Type2", "Type3", "Type4", "Type5",
                                            "Type6", "Boss1", "Boss2", "Boss3"};

std::string Indexed(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string Member(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

std::string Quoted(const json& value) { return value.is_string() ? value.dump() : DescribeJson(value); }

enum class Sign { Positive, NotNegative };

// Walks the document, fills the records and stops at the first broken rule.
class Checker {
public:
    explicit Checker(DataError& error) : error_(error) {}

    bool Fail(std::string field, std::string rule) {
        error_.field = std::move(field);
        error_.rule = std::move(rule);
        return false;
    }

    /// `required` fields must be there; `optional` ones may be; nothing else may.
    bool Object(const json& value, const std::string& path, std::initializer_list<const char*> required,
                std::initializer_list<const char*> optional = {}) {
        if (!value.is_object()) return Fail(path, "expected an object, found " + DescribeJson(value));
        for (const auto& item : value.items()) {
            bool known = false;
            for (const char* name : required) known = known || item.key() == name;
            for (const char* name : optional) known = known || item.key() == name;
            if (!known) return Fail(Member(path, item.key().c_str()), "unknown field");
        }
        for (const char* name : required) {
            if (!value.contains(name)) return Fail(Member(path, name), "missing");
        }
        return true;
    }

    bool Int(const json& object, const std::string& path, const char* name, int& out) {
        const json& value = object.at(name);
        const std::string field = Member(path, name);
        if (!value.is_number_integer())
            return Fail(field, "expected a whole number, found " + DescribeJson(value));
        if (value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX)
            return Fail(field, "too large, found " + value.dump());
        const long long number = value.get<long long>();
        if (number < INT_MIN || number > INT_MAX) return Fail(field, "out of range, found " + value.dump());
        if (number < 0) return Fail(field, "must not be negative, found " + value.dump());
        out = static_cast<int>(number);
        return true;
    }

    bool Float(const json& object, const std::string& path, const char* name, float& out, Sign sign) {
        const json& value = object.at(name);
        const std::string field = Member(path, name);
        if (!value.is_number()) return Fail(field, "expected a number, found " + DescribeJson(value));
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
            return Fail(field, "out of range, found " + value.dump());
        if (sign == Sign::Positive && !(number > 0))
            return Fail(field, "must be above 0, found " + value.dump());
        if (sign == Sign::NotNegative && number < 0)
            return Fail(field, "must not be negative, found " + value.dump());
        out = static_cast<float>(number);
        return true;
    }

    /// A string that must be one of `names`; `out` gets its position among them.
    bool Choice(const json& object, const std::string& path, const char* name,
                std::initializer_list<const char*> names, int& out) {
        const json& value = object.at(name);
        int index = 0;
        std::string expected;
        for (const char* candidate : names) {
            if (value.is_string() && value.get<std::string>() == candidate) {
                out = index;
                return true;
            }
            expected += (index == 0 ? "\"" : " or \"") + std::string(candidate) + "\"";
            ++index;
        }
        return Fail(Member(path, name), "expected " + expected + ", found " + Quoted(value));
    }

    bool Kind(const json& value, const std::string& path, size_t index, EnemyKindData& out) {
        if (!Object(value, path,
                    {"type", "shootType", "rewardType", "health", "speed", "damage", "fireRate", "range",
                     "reward", "bulletPoolSize", "bulletSpeed", "attackSeconds"}))
            return false;

        // The position decides which kind an entry is for; a name that disagrees means entries were moved.
        const json& type = value.at("type");
        if (!type.is_string() || type.get<std::string>() != kKindNames[index])
            return Fail(Member(path, "type"), std::string("expected \"") + kKindNames[index] +
                                                  "\" at this position, found " + Quoted(type));
        out.type = static_cast<EnemyType>(index);

        int shootType = 0, rewardType = 0;
        if (!Choice(value, path, "shootType", {"ShootingEnemy", "MilliEnemy"}, shootType) ||
            !Choice(value, path, "rewardType", {"Coin", "Diamond"}, rewardType))
            return false;
        out.enemyShootType = static_cast<EnemyShootingType>(shootType);
        out.rewardType = static_cast<RewardType>(rewardType);

        EnemyProperties& p = out.properties;
        if (!Float(value, path, "health", p.health, Sign::Positive) ||
            !Float(value, path, "speed", p.speed, Sign::Positive) ||
            !Float(value, path, "damage", p.damage, Sign::NotNegative) ||
            !Float(value, path, "fireRate", p.fireRate, Sign::Positive) ||
            !Float(value, path, "range", p.range, Sign::Positive) || !Int(value, path, "reward", p.reward) ||
            !Int(value, path, "bulletPoolSize", out.bulletPoolSize) ||
            !Float(value, path, "bulletSpeed", out.bulletSpeed, Sign::NotNegative) ||
            !Float(value, path, "attackSeconds", out.attackSeconds, Sign::Positive))
            return false;

        if (out.enemyShootType == EnemyShootingType::ShootingEnemy) {
            if (out.bulletPoolSize < 1)
                return Fail(Member(path, "bulletPoolSize"),
                            "a shooting enemy needs at least one bullet, found " +
                                std::to_string(out.bulletPoolSize));
            if (!(out.bulletSpeed > 0))
                return Fail(Member(path, "bulletSpeed"),
                            "a shooting enemy's bullets must move: must be above 0, found " +
                                value.at("bulletSpeed").dump());
        }
        return true;
    }

    bool Root(const json& root, EnemyData& out) {
        if (!root.is_object()) return Fail("(document)", "expected an object, found " + DescribeJson(root));
        if (!Object(root, "", {"enemies"}, {"notes"})) return false;
        if (root.contains("notes") && !root.at("notes").is_string())
            return Fail("notes", "expected a string, found " + DescribeJson(root.at("notes")));

        const json& kinds = root.at("enemies");
        if (!kinds.is_array()) return Fail("enemies", "expected a list, found " + DescribeJson(kinds));
        if (kinds.size() != kKindCount)
            return Fail("enemies", "expected " + std::to_string(kKindCount) +
                                       " enemy kinds (one per enemy type), found " +
                                       std::to_string(kinds.size()));
        out.kinds.resize(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (!Kind(kinds[i], Indexed("enemies", i), i, out.kinds[i])) return false;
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

std::shared_ptr<EnemyData> Refuse(DataError* error, const DataError& found) {
    if (error) *error = found;
    return nullptr;
}

} // namespace

std::shared_ptr<EnemyData> ParseEnemyData(std::string_view text, const std::string& fileLabel,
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
        auto data = std::make_shared<EnemyData>();
        if (!Checker(found).Root(root, *data)) return Refuse(error, found);
        return data;
    } catch (const std::exception& e) {
        // Only an allocation failure or a checker slip can get here; either way the file is unusable.
        found.field = found.field.empty() ? "(document)" : found.field;
        found.rule = std::string("cannot be read: ") + e.what();
        return Refuse(error, found);
    }
}

std::shared_ptr<EnemyData> ReadEnemyData(const std::filesystem::path& file, DataError* error) {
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
        return ParseEnemyData(text.str(), found.file, error);
    } catch (const std::exception& e) {
        found.rule = std::string("cannot be read: ") + e.what();
        return Refuse(error, found);
    }
}

std::shared_ptr<const EnemyData> LoadEnemyDataAsset(DataError* error) {
    struct Loaded {
        std::shared_ptr<const EnemyData> data;
        DataError error;
    };
    // Read on first use (thread-safe local static), then shared for the rest of the process.
    static const Loaded loaded = [] {
        Loaded result;
        result.data = ReadEnemyData(TOWER_CONTENT_DIR "/data/Enemies.json", &result.error);
        if (!result.data) engine::Debug::LogError(result.error.message());
        return result;
    }();
    if (!loaded.data && error) *error = loaded.error;
    return loaded.data;
}
