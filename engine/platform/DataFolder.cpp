/*
 * Decides where the game's data lives and creates that folder on demand. One static state holds
 * the path and two flags: whether a path was chosen, and whether creation was tried. Path fills in
 * the platform default when nothing was chosen, while SetPath replaces the path and leaves
 * creation to the next Path call.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Debug.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#ifdef __ANDROID__
#include <SDL.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

struct FolderState {
    fs::path path;
    bool chosen = false;
    bool created = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

fs::path HomeFolder() {
    // An empty HOME counts as unset, so the password database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings live in buffer, so the result is copied into a path before buffer goes
    // away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
}

} // namespace

const fs::path& DataFolder::Path() {
    FolderState& state = State();
    if (!state.chosen) {
        state.path = PlatformDefault("tower", "tower");
        state.chosen = true;
    }
    if (!state.created) {
        // Set before the attempt, so a failure is logged once and later calls return the path
        // without trying again.
        state.created = true;
        std::error_code ec;
        fs::create_directories(state.path, ec);
        if (ec) Debug::LogError("Cannot create the data folder " + state.path.string() + ": " + ec.message());
    }
    return state.path;
}

// Path returns a reference to this same state, so a reference taken earlier shows the new folder
// after this call.
void DataFolder::SetPath(fs::path path) {
    FolderState& state = State();
    state.path = std::move(path);
    state.chosen = true;
    state.created = false;
}

fs::path DataFolder::PlatformDefault(std::string_view org, std::string_view game) {
#ifdef __ANDROID__
    // A phone has no home folder to write to; SDL knows the app's own storage.
    const std::string o(org), g(game);
    if (char* pref = SDL_GetPrefPath(o.c_str(), g.c_str())) {
        fs::path path(pref);
        // The string from SDL belongs to the caller and is freed once the path holds its own copy.
        SDL_free(pref);
        return path;
    }
    Debug::LogError(std::string("No app storage folder from SDL (") + SDL_GetError() +
                    "); using the desktop default");
#endif
    return DesktopDefault(org, game);
}

fs::path DataFolder::DesktopDefault(std::string_view org, std::string_view game) {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else
        base = HomeFolder() / ".local" / "share";
    return base / fs::path(std::string(org)) / fs::path(std::string(game));
}

} // namespace engine
