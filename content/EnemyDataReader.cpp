/*
 * Turns the JSON text of the enemy stats into typed records, or gives up with one error at the
 * first rule that fails. Control runs from LoadEnemyDataAsset through ReadEnemyData to
 * ParseEnemyData, which hands the parsed document to a Checker. Its Root checks the frame and
 * calls Kind for each entry, and Kind uses Choice and the inherited field checks. Each check
 * returns false once it has failed and its caller passes that straight up, so a record may be half
 * filled at that point.
 */
#include "content/EnemyDataReader.h"

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "content/DataReading.h"

namespace {

using content::DescribeJson;
using content::Indexed;
using content::Member;
using nlohmann::json;

// Bounds the index into kKindNames and is the exact length that Root demands of the list.
constexpr size_t kKindCount = 9; // Type1 to Type6, Boss1 to Boss3

// Kind turns a position in this array into an EnemyType by a plain cast, so the order here must be
// the order of the enumerators.
const char* const kKindNames[kKindCount] = {"Type1", "Type2", "Type3", "Type4", "Type5",
                                            "Type6", "Boss1", "Boss2", "Boss3"};

// DescribeJson reduces any text to "a string"; dumping it instead keeps the misspelt word itself
// in the message.
std::string Quoted(const json& value) { return value.is_string() ? value.dump() : DescribeJson(value); }

// Walks the document, fills the records and stops at the first broken rule.
class Checker : public content::FieldChecker {
public:
    using FieldChecker::FieldChecker;

    /// A string that must be one of `names`; `out` gets its position among them.
    bool Choice(const json& object, const std::string& path, const char* name,
                std::initializer_list<const char*> names, int& out) {
        // at() throws when the member is absent, so Choice may only be called for a member already
        // known to exist.
        const json& value = object.at(name);
        int index = 0;
        std::string expected;
        // The comparison is exact, case included. For "Melee" as shootType neither name matches,
        // and the loop has by then built the text "ShootingEnemy" or "MilliEnemy", each in quotes,
        // for the message.
        for (const char* candidate : names) {
            if (value.is_string() && value.get<std::string>() == candidate) {
                out = index;
                return true;
            }
            expected += (index == 0 ? "\"" : " or \"") + std::string(candidate) + "\"";
            ++index;
        }
        // A value that is not a string matches no name and ends here too; out keeps what it held.
        return Fail(Member(path, name), "expected " + expected + ", found " + Quoted(value));
    }

    // Entry-level check: first the set of members, then the kind, the two choices, the numbers one
    // by one, and last the rules that tie several fields together.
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

        // Choice yields positions, which are cast to the enums below, so each name list must stand
        // in the order of its enum.
        int shootType = 0, rewardType = 0;
        if (!Choice(value, path, "shootType", {"ShootingEnemy", "MilliEnemy"}, shootType) ||
            !Choice(value, path, "rewardType", {"Coin", "Diamond"}, rewardType))
            return false;
        out.enemyShootType = static_cast<EnemyShootingType>(shootType);
        out.rewardType = static_cast<RewardType>(rewardType);

        EnemyProperties& p = out.properties;
        // The chain stops at the first field that fails, so the order here decides which error is
        // reported. A pool size or bullet speed of 0 passes at this point because melee kinds have
        // no bullets.
        if (!Float(value, path, "health", p.health, Sign::Positive) ||
            !Float(value, path, "speed", p.speed, Sign::Positive) ||
            !Float(value, path, "damage", p.damage, Sign::NotNegative) ||
            !Float(value, path, "fireRate", p.fireRate, Sign::Positive) ||
            !Float(value, path, "range", p.range, Sign::Positive) ||
            !Int(value, path, "reward", p.reward, 0, "must not be negative") ||
            !Int(value, path, "bulletPoolSize", out.bulletPoolSize, 0, "must not be negative") ||
            !Float(value, path, "bulletSpeed", out.bulletSpeed, Sign::NotNegative) ||
            !Float(value, path, "attackSeconds", out.attackSeconds, Sign::Positive))
            return false;

        // Zero is refused only now, since it depends on the shoot type already stored in the
        // record.
        if (out.enemyShootType == EnemyShootingType::ShootingEnemy) {
            if (out.bulletPoolSize < 1)
                return Fail(Member(path, "bulletPoolSize"),
                            "a shooting enemy needs at least one bullet, found " +
                                std::to_string(out.bulletPoolSize));
            // The message dumps the JSON value rather than the float: a speed written as 0 is
            // shown as 0, where to_string would print 0.000000.
            if (!(out.bulletSpeed > 0))
                return Fail(Member(path, "bulletSpeed"),
                            "a shooting enemy's bullets must move: must be above 0, found " +
                                value.at("bulletSpeed").dump());
        }
        return true;
    }

    bool Root(const json& root, EnemyData& out) {
        // Tested ahead of Object so that a document that is, say, a list gets a readable label
        // instead of the empty root path.
        if (!root.is_object()) return Fail("(document)", "expected an object, found " + DescribeJson(root));
        if (!Object(root, "", {"enemies"}, {"notes"}) || !Notes(root)) return false;

        if (!List(root, "", "enemies")) return false;
        const json& kinds = root.at("enemies");
        // Must come before the loop: the exact count is what keeps the index passed to Kind inside
        // kKindNames.
        if (kinds.size() != kKindCount)
            return Fail("enemies", "expected " + std::to_string(kKindCount) +
                                       " enemy kinds (one per enemy type), found " +
                                       std::to_string(kinds.size()));
        // Sized up front so that entry i is filled in place at slot i, which makes the list
        // indexable by EnemyType value.
        out.kinds.resize(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (!Kind(kinds[i], Indexed("enemies", i), i, out.kinds[i])) return false;
        }
        return true;
    }
};

} // namespace

std::shared_ptr<EnemyData> ParseEnemyData(std::string_view text, const std::string& fileLabel,
                                          DataError* error) {
    // The lambda binds the Checker to the error object it is handed, so a failed check writes its
    // message there.
    return content::ParseData<EnemyData>(
        text, fileLabel, error,
        [](const json& root, EnemyData& data, DataError& found) { return Checker(found).Root(root, data); });
}

// ParseEnemyData is passed on as the parser, so a file and a text in memory go through the same
// rules.
std::shared_ptr<EnemyData> ReadEnemyData(const std::filesystem::path& file, DataError* error) {
    return content::ReadData(file, error, ParseEnemyData);
}

// The path is joined by literal concatenation, so TOWER_CONTENT_DIR has to be a string literal
// macro.
std::shared_ptr<const EnemyData> LoadEnemyDataAsset(DataError* error) {
    // Read on first use (thread-safe local static), then shared for the rest of the process.
    static const auto loaded = content::LoadedAsset<std::shared_ptr<const EnemyData>>::Load(
        TOWER_CONTENT_DIR "/data/Enemies.json", ReadEnemyData);
    return loaded.Get(error);
}
