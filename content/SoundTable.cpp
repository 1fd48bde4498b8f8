/*
 * Turns the JSON sound table into entries with rendered clips, or into one error message. A
 * checker walks the entries in order and returns false at the first problem, which passes straight
 * up to the reader. Results are built in a separate vector and moved to the caller only on
 * success. The shared asset goes through the same reader on first use, and its outcome, good or
 * bad, is kept.
 */
#include "content/SoundTable.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/DataReading.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Debug.h"

namespace content {
namespace {

using nlohmann::json;
using VarnelKit::Sounds;

// Every name the game plays; a table without one of them would leave that moment silent.
const char* const kPlayedNames[] = {"ButtonClick",  "Upgrade",      "Bg1",          "Boost",
                                    "BulletAttack", "LaserAttack",  "TeslaAttack",  "LaserUpgrade",
                                    "FireUpgrade",  "TeslaUpgrade", "ChakriUpgrade"};

// The range check uses these two limits, but its error text spells out -1, 0 and 8, so change them
// together.
constexpr int kNoHaptic = -1;
constexpr int kLastHaptic = 8;

// Walks the table, fills the entries and stops at the first broken rule.
class Checker : public FieldChecker {
public:
    using FieldChecker::FieldChecker;

    bool Table(const json& root, std::vector<Sounds>& out) {
        if (!root.is_array())
            return Fail("(document)", "expected a list of sounds, found " + DescribeJson(root));
        // Entry fills these slots in place, so a failure leaves this vector partly filled; the
        // caller's own vector is a different one and stays untouched.
        out.resize(root.size());
        for (size_t i = 0; i < root.size(); ++i) {
            if (!Entry(root[i], Indexed("", i), out[i])) return false;
            // Runs after Entry has set the name and looks back only: entry 2 is compared with 0
            // and 1, so each pair is met once.
            for (size_t j = 0; j < i; ++j)
                if (out[j].Name == out[i].Name)
                    return Fail(Indexed("", i) + ".Name",
                                "\"" + out[i].Name + "\" is already the name of entry " + Indexed("", j) +
                                    "; only the first would ever play");
        }
        // Extra names are allowed. An empty list passes the loop above and fails here on
        // ButtonClick.
        for (const char* name : kPlayedNames) {
            bool found = false;
            for (const Sounds& s : out) found = found || s.Name == name;
            if (!found)
                return Fail("(document)", std::string("no entry named \"") + name + "\" (the game plays it)");
        }
        return true;
    }

private:
    bool Entry(const json& value, const std::string& path, Sounds& out) {
        // Must come first: the at() calls below throw on a missing key, and this check is what
        // refuses such an entry.
        if (!Object(value, path, {"Name", "Volume", "Pintch", "Loop", "HapticType", "synth"})) return false;

        if (!String(value, path, "Name", out.Name)) return false;
        if (out.Name.empty()) return Fail(path + ".Name", "must not be empty");

        if (!Number(value.at("Volume"), path + ".Volume", 0, 1, out.Volume)) return false;
        if (!Number(value.at("Pintch"), path + ".Pintch", engine::AudioSource::kMinPitch,
                    engine::AudioSource::kMaxPitch, out.Pintch))
            return false;
        if (!Bool(value, path, "Loop", out.Loop)) return false;

        const json& haptic = value.at("HapticType");
        if (!haptic.is_number_integer())
            return Fail(path + ".HapticType", "expected a whole number, found " + DescribeJson(haptic));
        // An unsigned value too big for long long would wrap in the conversion:
        // 18446744073709551615 would become -1 and pass as no haptic. Any unsigned value above 8
        // therefore becomes 9, which the range check refuses, while the message still prints the
        // number from the file.
        const bool tooLarge = haptic.is_number_unsigned() && haptic.get<unsigned long long>() > kLastHaptic;
        const long long preset = tooLarge ? kLastHaptic + 1 : haptic.get<long long>();
        if (preset < kNoHaptic || preset > kLastHaptic)
            return Fail(path + ".HapticType",
                        "must be -1 (none) or a preset from 0 to 8, found " + haptic.dump());
        out.HapticType = static_cast<int>(preset);

        engine::SynthRecipe recipe;
        std::string synthError;
        if (!engine::ParseSynthRecipe(value.at("synth"), recipe, synthError)) {
            // The recipe reader says "field: what is wrong"; keep its field under this entry's path.
            const size_t colon = synthError.find(": ");
            if (colon == std::string::npos) return Fail(path + ".synth", synthError);
            // With the error "gain: too high", the field becomes this entry's path plus
            // ".synth.gain" and the rule "too high"; the 2 skips the colon and the space.
            return Fail(path + ".synth." + synthError.substr(0, colon), synthError.substr(colon + 2));
        }
        if (recipe.name.empty()) recipe.name = out.Name;
        out.clip = engine::Synth::Render(recipe);
        return true;
    }

    bool Number(const json& value, const std::string& field, float low, float high, float& out) {
        if (!value.is_number()) return Fail(field, "expected a number, found " + DescribeJson(value));
        const double number = value.get<double>();
        // Compared as double before narrowing, so a value just past a limit cannot round onto it
        // and pass. Both limits themselves are allowed.
        if (!std::isfinite(number) || number < low || number > high) {
            std::ostringstream range;
            range << "must be from " << low << " to " << high << ", found " << value.dump();
            return Fail(field, range.str());
        }
        out = static_cast<float>(number);
        return true;
    }
};

} // namespace

bool ReadSoundTable(const std::filesystem::path& path, std::vector<Sounds>& out, std::string& error) {
    auto parse = [](std::string_view text, const std::string& fileLabel, DataError* found) {
        return ParseData<std::vector<Sounds>>(text, fileLabel, found,
                                              [](const json& root, std::vector<Sounds>& table, DataError& e) {
                                                  return Checker(e).Table(root, table);
                                              });
    };
    DataError found;
    const std::shared_ptr<std::vector<Sounds>> table = ReadData(path, &found, parse);
    if (!table) {
        error = found.message();
        return false;
    }
    out = std::move(*table);
    return true;
}

const std::vector<Sounds>* LoadSoundTableAsset(std::string* error) {
    struct Loaded {
        bool ok = false;
        std::vector<Sounds> table;
        std::string error;
    };
    // Rendering every clip takes a moment, so it happens once and every scene shares the clips.
    static const Loaded loaded = [] {
        // A failure is stored like a success, so a corrected file is picked up only after the
        // process restarts.
        Loaded result;
        result.ok = ReadSoundTable(TOWER_CONTENT_DIR "/data/Sounds.json", result.table, result.error);
        if (!result.ok) engine::Debug::LogError(result.error);
        return result;
    }();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

} // namespace content
