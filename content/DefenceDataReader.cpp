/*
 * Validates one defence table and keeps the shipped ones in memory. LoadDefenceDataAsset picks the
 * cached slot for a type; on first use that slot runs ReadDefenceData, which passes the text to
 * ParseDefenceData, where a Checker fills a new DefenceData. The expected type travels down the
 * whole chain, because it decides both which "type" value is accepted and how "damage" is judged.
 * A table is handed out only when every check has passed, so callers never see a half-filled one.
 */
#include "content/DefenceDataReader.h"

#include <climits>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "content/DataReading.h"

namespace {

using content::DescribeJson;
using content::Indexed;
using content::Member;
using nlohmann::json;

// By DefenceType value.
constexpr const char* kTypeNames[] = {"Sand", "Lava", "Wall", "Spike", "EnergyBooster"};

// Strings keep their JSON quotes in the message, so an empty or padded name stays visible; other
// kinds are described instead.
std::string Quoted(const json& value) { return value.is_string() ? value.dump() : DescribeJson(value); }

// Walks the document, fills the table and stops at the first broken rule.
class Checker : public content::FieldChecker {
public:
    Checker(DataError& error, DefenceType expected) : FieldChecker(error), expected_(expected) {}

    // Looks the name up in kTypeNames, whose index doubles as the enum value. A value that is not
    // a string matches no entry and falls through to the last message, as an unknown name does.
    bool Type(const json& root, DefenceData& out) {
        const json& value = root.at("type");
        for (size_t i = 0; i < std::size(kTypeNames); ++i) {
            if (!value.is_string() || value.get<std::string>() != kTypeNames[i]) continue;
            // Tested before the mismatch below, which would otherwise answer with the less helpful
            // "expected ... for this file".
            if (i == static_cast<size_t>(DefenceType::EnergyBooster))
                return Fail("type", "the Energy Booster has no defence table: it is bought through the "
                                    "defence pop-up");
            if (i != static_cast<size_t>(expected_))
                return Fail("type", std::string("expected \"") + kTypeNames[static_cast<size_t>(expected_)] +
                                        "\" for this file, found " + Quoted(value));
            out.type = static_cast<DefenceType>(i);
            return true;
        }
        return Fail("type", "expected \"Sand\", \"Lava\", \"Wall\" or \"Spike\", found " + Quoted(value));
    }

    bool Entry(const json& value, const std::string& path, size_t index, DefenceDetails& out) {
        if (!Object(value, path, {"level", "damage", "icon", "damageIncreaseRate", "costToUpgrade"}))
            return false;
        // The position is the level; a level that disagrees means entries were moved.
        if (!Int(value, path, "level", out.level, INT_MIN, "")) return false;
        // Level was read with INT_MIN as its minimum, so any int gets this far and this comparison
        // is the real rule. An entry at index 2 with level 3 fails as "data[2].level", "expected 2
        // at this position, found 3"; duplicates and gaps are caught the same way.
        if (out.level != static_cast<int>(index))
            return Fail(Member(path, "level"), "expected " + std::to_string(index) +
                                                   " at this position, found " + std::to_string(out.level));
        // Sand's damage divides an enemy's speed, so 0 is refused there; for the other defences 0
        // is accepted and only negative values fail.
        const bool divisor = expected_ == DefenceType::Sand;
        if (!Float(value, path, "damage", out.damage, divisor ? Sign::Positive : Sign::NotNegative,
                   divisor ? "a divisor of an enemy's speed must be above 0" : nullptr))
            return false;
        // The && chain stops at the first failure, so the recorded error is not overwritten by a
        // later check.
        return String(value, path, "icon", out.icon) &&
               Float(value, path, "damageIncreaseRate", out.damageIncreaseRate, Sign::NotNegative) &&
               Int(value, path, "costToUpgrade", out.costToUpgrade, 0, "a price must not be negative");
    }

    bool Root(const json& root, DefenceData& out) {
        if (!root.is_object()) return Fail("(document)", "expected an object, found " + DescribeJson(root));
        if (!Object(root, "", {"type", "data"}, {"notes"})) return false;
        // Object has already proved that "type" and "data" exist, which Type and List rely on.
        // List must pass before the entries are counted and indexed below.
        if (!Notes(root) || !Type(root, out) || !List(root, "", "data")) return false;
        const json& entries = root.at("data");
        if (entries.size() < 2)
            return Fail("data", "a defence table needs level 0 (not bought) and at least one bought level, "
                                "found " +
                                    std::to_string(entries.size()) + " entries");
        // Sized once, then filled in place, so out.data[i] lines up with entry i and therefore
        // with level i. If an entry fails, ParseData discards the partly filled table.
        out.data.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!Entry(entries[i], Indexed("data", i), i, out.data[i])) return false;
        }
        return true;
    }

private:
    DefenceType expected_;
};

} // namespace

std::shared_ptr<DefenceData> ParseDefenceData(std::string_view text, const std::string& fileLabel,
                                              DefenceType expected, DataError* error) {
    // ParseData calls its check with only the document, the data and the error, so the expected
    // type is captured here.
    return content::ParseData<DefenceData>(text, fileLabel, error,
                                           [expected](const json& root, DefenceData& data, DataError& found) {
                                               return Checker(found, expected).Root(root, data);
                                           });
}

std::shared_ptr<DefenceData> ReadDefenceData(const std::filesystem::path& file, DefenceType expected,
                                             DataError* error) {
    return content::ReadData(file, error,
                             [expected](std::string_view text, const std::string& label, DataError* e) {
                                 return ParseDefenceData(text, label, expected, e);
                             });
}

namespace {

// Each table read on first use (thread-safe local static), then shared for the rest of the process.
template <DefenceType T> const content::LoadedAsset<std::shared_ptr<DefenceData>>& Loaded(const char* file) {
    // Each T has its own static, so `file` counts only on the first call for that T. A failure is
    // kept as well: later calls return the same error without reading the file again.
    static const auto loaded = content::LoadedAsset<std::shared_ptr<DefenceData>>::Load(
        file, [](const char* path, DataError* e) { return ReadDefenceData(path, T, e); });
    return loaded;
}

} // namespace

std::shared_ptr<DefenceData> LoadDefenceDataAsset(DefenceType type, DataError* error) {
    // The template argument must be a compile-time constant, so the switch turns the runtime type
    // into one. All callers for a type share one object, and a change made through the pointer is
    // seen by all of them.
    switch (type) {
    case DefenceType::Sand:
        return Loaded<DefenceType::Sand>(TOWER_CONTENT_DIR "/data/SandData.json").Get(error);
    case DefenceType::Lava:
        return Loaded<DefenceType::Lava>(TOWER_CONTENT_DIR "/data/LavaData.json").Get(error);
    case DefenceType::Wall:
        return Loaded<DefenceType::Wall>(TOWER_CONTENT_DIR "/data/WallData.json").Get(error);
    case DefenceType::Spike:
        return Loaded<DefenceType::Spike>(TOWER_CONTENT_DIR "/data/SpikeData.json").Get(error);
    default:
        // Nothing is cached or logged on this path; the error is written afresh on each call.
        if (error) *error = {"(defence tables)", "type", "the Energy Booster has no defence table"};
        return nullptr;
    }
}
