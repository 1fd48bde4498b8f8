#pragma once
// The folder where the game keeps what must survive a restart (the settings store, the tower layout).
// The app chooses it once at start-up: the `--data-dir` option, or the platform's per-user default (the
// app's own storage on a phone, the XDG data folder on the desktop).
#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
public:
    /// The data folder; created (with its parents) the first time it is asked for after SetPath. When the
    /// app has set none, the platform default for org "tower", game "tower" is used.
    static const std::filesystem::path& Path();
    /// Chooses the data folder (the `--data-dir` option, or PlatformDefault).
    static void SetPath(std::filesystem::path path);
    /// SDL's per-app folder on Android (the app's internal storage; DesktopDefault if SDL has none),
    /// DesktopDefault everywhere else.
    static std::filesystem::path PlatformDefault(std::string_view org, std::string_view game);
    /// `$XDG_DATA_HOME/<org>/<game>` when XDG_DATA_HOME is an absolute path, else
    /// `~/.local/share/<org>/<game>` (home from HOME, else the password database, else the current folder).
    static std::filesystem::path DesktopDefault(std::string_view org, std::string_view game);
};

} // namespace engine
