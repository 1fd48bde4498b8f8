/*
 * Keeps the settings in one process-wide store that the getters and setters work on directly, with
 * a dirty flag for changes not yet written. Save turns the store into JSON through ToJson and
 * hands it to SavedFile, and Open loads it back through Parse. Both pass SettingsProblem as the
 * check, so one set of rules decides what counts as a sound file. Tick calls Save once changes
 * have waited long enough, and Close saves before it empties and detaches the store.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/SavedFile.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "prefs.json";

// JSON has no NaN or infinities, so those floats are written as these strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// The three maps are independent, so one key may hold an int, a float and a string at once.
// std::less<> lets a string_view be looked up without building a string.
struct Store {
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> strings;
    fs::path file; // empty: memory only
    bool dirty = false;
    // Time counted by Tick while dirty; Save and Clear set it back to 0.
    double unsavedSeconds = 0;
    bool saveFailureLogged = false;
    bool fellBack = false;
};

Store& S() {
    static Store store;
    return store;
}

void MarkChanged() { S().dirty = true; }

// The double that gives back `value` exactly when read and narrowed, preferring the float's shortest
// decimal form so the file shows 0.05 rather than 0.05000000074505806.
double FloatToJsonNumber(float value) {
    char text[64];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    if (ec == std::errc()) {
        *end = '\0';
        double shortest = std::strtod(text, nullptr);
        // The range test comes first because narrowing a double beyond the float range is
        // undefined. The largest float prints as 3.4028235e+38, which reads back slightly above
        // the float maximum, so it takes the exact widened value below. FloatFromJson would refuse
        // the shorter form for the same reason.
        if (std::fabs(shortest) <= std::numeric_limits<float>::max() &&
            std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(value))
            return shortest;
    }
    return static_cast<double>(value);
}

json FloatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    return FloatToJsonNumber(value);
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    double number = value.get<double>();
    // A number such as 1e39 is refused here rather than narrowed out of range. Whole numbers are
    // accepted, so 3 loads as 3.0.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<int> IntFromJson(const json& value) {
    // Unsigned values are tested first because is_number_integer is true for them as well, and
    // reading 18446744073709551615 as int64_t would give -1 and pass the range test. 2147483647 is
    // accepted and 2147483648 refused; 3.0 is a floating-point number to the library and is
    // refused too.
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

std::string Quoted(const std::string& key) {
    // With the default handler dump throws on invalid UTF-8; replacing the bad bytes lets the
    // message be built.
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Fills `into` from the file's text, or returns why the text is not a settings file. `into` is only
// touched on success, so a bad file never leaves half its values behind.
std::optional<std::string> Parse(const std::string& text, Store& into) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        std::string reason = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
        if (auto close = reason.find("] ");
            reason.starts_with("[json.exception") && close != std::string::npos)
            reason.erase(0, close + 2);
        return "not valid JSON: " + reason;
    }
    if (!root.is_object()) return std::string("not a JSON object");
    {
        // The JSON library keeps the last of two members of one name; a settings file never has two.
        engine::json_record_detail::Node tree;
        // The second parse serves only to find repeated names; its error text is not needed, since
        // json::parse has already accepted the text.
        std::string ignored;
        if (engine::json_record_detail::Parse(text, tree, ignored)) {
            if (std::string repeated = engine::json_record_detail::RepeatedMember(tree); !repeated.empty())
                return "the member " + repeated + " is named twice";
        }
    }
    for (const char* member : {"ints", "floats", "strings"}) {
        auto found = root.find(member);
        if (found == root.end()) return "the member \"" + std::string(member) + "\" is missing";
        if (!found->is_object()) return "\"" + std::string(member) + "\" is not an object";
    }
    // All three required members are known to be present, so a size other than 3 means there is an
    // extra one to name.
    if (root.size() != 3) {
        for (const auto& [name, value] : root.items())
            if (name != "ints" && name != "floats" && name != "strings")
                return "unexpected member " + Quoted(name);
    }

    Store loaded;
    for (const auto& [key, value] : root["ints"].items()) {
        auto number = IntFromJson(value);
        if (!number) return "\"ints\" " + Quoted(key) + " is not a 32-bit integer";
        loaded.ints.emplace(key, *number);
    }
    for (const auto& [key, value] : root["floats"].items()) {
        auto number = FloatFromJson(value);
        if (!number) return "\"floats\" " + Quoted(key) + " is not a float";
        loaded.floats.emplace(key, *number);
    }
    for (const auto& [key, value] : root["strings"].items()) {
        if (!value.is_string()) return "\"strings\" " + Quoted(key) + " is not a string";
        loaded.strings.emplace(key, value.get<std::string>());
    }
    // Only the values are replaced. The file path, dirty flag and failure flags of `into` stay as
    // they are, which Open relies on because it sets the path before parsing.
    into.ints = std::move(loaded.ints);
    into.floats = std::move(loaded.floats);
    into.strings = std::move(loaded.strings);
    return std::nullopt;
}

// Adapts Parse to SavedFile::Check, where an empty string means sound; the parsed values are
// thrown away.
std::string SettingsProblem(const std::string& text) {
    Store scratch;
    return Parse(text, scratch).value_or("");
}

// Drops values and pending changes without saving, so a caller that wants them kept must save
// first. The path and the two failure flags are left to the caller.
void Clear(Store& store) {
    store.ints.clear();
    store.floats.clear();
    store.strings.clear();
    store.dirty = false;
    store.unsavedSeconds = 0;
}

} // namespace

// Looks among the ints alone: a key stored as a float gives the default, with no conversion.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto found = S().ints.find(key);
    return found == S().ints.end() ? defaultValue : found->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto [it, added] = S().ints.try_emplace(key, value);
    // A new key counts as a change even when its value equals the usual default, because HasKey
    // now answers differently.
    if (!added && it->second == value) return;
    it->second = value;
    MarkChanged();
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto found = S().floats.find(key);
    return found == S().floats.end() ? defaultValue : found->second;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    auto [it, added] = S().floats.try_emplace(key, value);
    // Bitwise, so -0 after 0 or a NaN counts as the change it is.
    if (!added && std::bit_cast<uint32_t>(it->second) == std::bit_cast<uint32_t>(value)) return;
    it->second = value;
    MarkChanged();
}

std::string PlayerPrefs::GetString(const std::string& key, std::string defaultValue) {
    auto found = S().strings.find(key);
    return found == S().strings.end() ? std::move(defaultValue) : found->second;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto [it, added] = S().strings.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    MarkChanged();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return S().ints.contains(key) || S().floats.contains(key) || S().strings.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    // Adding the counts makes all three erases run; a short-circuiting `||` would stop at the
    // first type that held the key.
    size_t removed = S().ints.erase(key) + S().floats.erase(key) + S().strings.erase(key);
    if (removed > 0) MarkChanged();
}

void PlayerPrefs::DeleteAll() {
    Store& store = S();
    // Deleting from an empty store is no change and causes no write.
    if (store.ints.empty() && store.floats.empty() && store.strings.empty()) return;
    store.ints.clear();
    store.floats.clear();
    store.strings.clear();
    MarkChanged();
}

std::string PlayerPrefs::ToJson() {
    const Store& store = S();
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [key, value] : store.ints) ints[key] = value;
    for (const auto& [key, value] : store.floats) floats[key] = FloatToJson(value);
    for (const auto& [key, value] : store.strings) strings[key] = value;
    // The ordered type keeps ints, floats, strings in this order, while the plain json objects
    // inside sort their keys.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    // Text that is not valid UTF-8 cannot go into JSON as it is; it is stored with U+FFFD in its place
    // instead of failing the whole save.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool PlayerPrefs::Save() {
    Store& store = S();
    if (!store.dirty) return true;
    // Reset before the write is tried, so after a failure Tick waits a full interval again instead
    // of retrying every frame.
    store.unsavedSeconds = 0;
    if (store.file.empty()) {
        store.dirty = false;
        return true;
    }
    std::string error;
    if (!SavedFile::Save(store.file, ToJson(), SettingsProblem, &error)) {
        // Retried at the next save; one line per run of failures keeps a full disk from flooding the log.
        if (!store.saveFailureLogged)
            Debug::LogError("Cannot save the settings to " + store.file.string() + ": " + error);
        store.saveFailureLogged = true;
        return false;
    }
    store.dirty = false;
    store.saveFailureLogged = false;
    return true;
}

void PlayerPrefs::Open(const fs::path& folder) {
    // Closing first writes pending changes to the file they belong to, before the path is
    // replaced.
    if (!S().file.empty()) Close();
    Store& store = S();
    Clear(store);
    store.saveFailureLogged = false;
    store.fellBack = false;
    store.file = folder / kFileName;

    const SavedFile::Loaded loaded = SavedFile::Load(store.file, SettingsProblem);
    // The result can be ignored: SavedFile has already passed this text through SettingsProblem,
    // which runs the same Parse.
    if (loaded.source != SavedFile::Source::None) Parse(loaded.text, store);
    // Restored from the last good copy: the next save puts a sound file back in place.
    if (loaded.source == SavedFile::Source::Backup) store.dirty = true;
    store.fellBack = loaded.fellBack();
    if (!loaded.notice.empty())
        Debug::LogError("Settings file " + loaded.notice + (store.fellBack ? "; using defaults" : ""));
}

bool PlayerPrefs::FellBack() { return S().fellBack; }

void PlayerPrefs::Close() {
    // Must come before Clear, which resets the dirty flag and empties the values.
    Save();
    Store& store = S();
    Clear(store);
    store.file.clear();
    store.saveFailureLogged = false;
    store.fellBack = false;
}

void PlayerPrefs::Tick(double unscaledSeconds) {
    Store& store = S();
    // Written as !(x > 0) so that NaN is rejected along with zero and negative times.
    if (!store.dirty || !(unscaledSeconds > 0) || !std::isfinite(unscaledSeconds)) return;
    // Later changes do not restart the count: with one change at 0 s and another at 3 s, both are
    // saved at about 5 s.
    store.unsavedSeconds += unscaledSeconds;
    if (store.unsavedSeconds >= kAutoSaveSeconds) Save();
}

bool PlayerPrefs::IsDirty() { return S().dirty; }

const fs::path& PlayerPrefs::FilePath() { return S().file; }

} // namespace engine
