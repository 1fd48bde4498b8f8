#pragma once
// A file the game keeps between runs (the settings, the tower layout) with its last good version beside it
// as `<name>.bak`. A save first copies the sound content it replaces to the `.bak`, so a file damaged later
// (by a crash of the disk, a hand edit, another program) still has a good copy to fall back on.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SavedFile {
public:
    /// Why `text` cannot be used, or an empty string when it is sound.
    using Check = std::function<std::string(const std::string& text)>;

    enum class Source {
        None,   ///< nothing usable: neither the file nor its last good copy (or neither exists)
        File,   ///< the file itself
        Backup, ///< its last good copy
    };

    struct Loaded {
        Source source = Source::None;
        std::string text;
        /// What was wrong and what was done about it, one clause per file ("cannot be read (why); moved
        /// aside as NAME; ..."), or empty when the file was sound or nothing was there at all.
        std::string notice;
        /// True when something was there but nothing of it could be used.
        bool fellBack() const { return source == Source::None && !notice.empty(); }
    };

    /// `<path>.bak`.
    static std::filesystem::path BackupPath(const std::filesystem::path& path);

    /// Reads the file, or its last good copy when the file is damaged or missing. Whatever cannot be read
    /// (not sound by `check`, not a regular file, a link to nothing, unreadable) is moved aside.
    static Loaded Load(const std::filesystem::path& path, const Check& check);

    /// Writes `text` atomically and reads it back. The content it replaces becomes the `.bak` when
    /// `check` finds it sound and it differs from `text`.
    static bool Save(const std::filesystem::path& path, std::string_view text, const Check& check,
                     std::string* error = nullptr);

    /// Removes the file and its last good copy. True when neither is left.
    static bool Delete(const std::filesystem::path& path);

    /// Moves the file and its last good copy aside (`Files::MoveAside`). Returns the file's new path, or an
    /// empty path when it was not there or could not be moved.
    static std::filesystem::path MoveBothAside(const std::filesystem::path& path);
};

} // namespace engine
