#pragma once
// The engine's settings store: typed int/float/string values by key, one namespace per type, kept in
// memory and written as JSON to `<folder>/prefs.json`. One store per process, used from the main thread.
// It saves when asked, when closed, and on its own every few seconds of real time while something changed.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, std::string defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key` from all three types.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the file now if something changed since the last save. False when the write failed (the
    /// store stays dirty and a later save retries). Without an open folder there is nothing to write.
    static bool Save();

    /// Attaches the store to `<folder>/prefs.json` and loads it, replacing what is in memory. A missing file
    /// means defaults; a file that cannot be read is moved aside and its last good copy
    /// (`prefs.json.bak`, kept by every save) is read instead, in one log line; defaults only when both
    /// are damaged.
    static void Open(const std::filesystem::path& folder);
    /// True when the open file (or its last good copy) was there but could not be used, so the store holds
    /// defaults in place of the player's progress. Callers must not take that for a first start.
    static bool FellBack();
    /// Saves if something changed, then empties the store and detaches it (memory only from then on).
    static void Close();
    /// Called by the main loop every frame with the real (unscaled) time of the frame.
    static void Tick(double unscaledSeconds);
    /// True when something changed since the last save.
    static bool IsDirty();

    /// The file that Open attached, or an empty path in memory-only mode.
    static const std::filesystem::path& FilePath();
    /// The store as the JSON text a save would write (for scene dumps and diagnostics).
    static std::string ToJson();

    /// Real seconds a change may wait before the store saves it on its own.
    static constexpr double kAutoSaveSeconds = 5.0;
};

} // namespace engine
