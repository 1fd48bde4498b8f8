#pragma once
// Whole-file reads and atomic whole-file writes for everything the game keeps on disk (settings, the tower
// layout), plus moving a damaged file aside so a fresh one can take its place without losing the old bytes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    /// Points inside WriteAllText where the test-only fault hook is called.
    enum class WriteStage {
        TempWritten, ///< the temporary file is written and synced; the target is still untouched
        Renamed,     ///< the temporary file has replaced the target; the folder is not yet synced
    };

    /// True when something exists at `path` (a file, a folder, ...). Never throws.
    static bool Exists(const std::filesystem::path& path);
    /// True when anything is at `path`, a dangling link included. Never throws.
    static bool Present(const std::filesystem::path& path);

    /// Reads the whole file as bytes. Only a regular file (or a link to one) is read: a FIFO, a device or a
    /// folder is opened without blocking and refused. On failure returns false, leaves `out` empty and,
    /// when `error` is given, stores a short reason.
    static bool ReadAllText(const std::filesystem::path& path, std::string& out,
                            std::string* error = nullptr);

    /// Replaces the file's content atomically: a temporary file in the same folder is written, synced and
    /// renamed over the target, then the folder is synced. A crash at any point leaves either the old or the
    /// new content. Missing parent folders are created. The temporary file's name holds the process id, so
    /// two processes never share one; those left by processes that are gone are removed.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text,
                             std::string* error = nullptr);

    /// Removes the file. True when nothing is left at `path` afterwards (also when it was already absent).
    static bool Delete(const std::filesystem::path& path);

    /// Renames `name` to `name.corrupt-<UTC YYYYMMDDTHHMMSSZ>` (with `-2`, `-3`, ... when that name is
    /// taken). Returns the new path, or an empty path when the rename failed.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);

    /// Test-only: `hook` is called at each WriteStage of every WriteAllText. An empty function removes it.
    static void SetWriteFaultHook(std::function<void(WriteStage)> hook);
    /// The same with the target of the write, for tests that follow one file among several.
    static void SetWriteTargetHook(std::function<void(WriteStage, const std::filesystem::path&)> hook);
};

} // namespace engine
