/*
 * Loads and saves a text file together with a `.bak` copy, leaving the caller's check to decide
 * whether a text is sound. Load tries the file, then the copy, and gathers in the notice what went
 * wrong with each. Save refreshes the copy from the current content before it writes the new text,
 * so the order of the two writes matters.
 */
#include "engine/platform/SavedFile.h"

#include "engine/platform/Files.h"

#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Empty when `path` holds sound text (then in `text`), else why not.
std::string ReadSound(const fs::path& path, const SavedFile::Check& check, std::string& text) {
    std::string error;
    if (!Files::ReadAllText(path, text, &error)) return "cannot read it: " + error;
    // Without a check, any text that can be read counts as sound.
    return check ? check(text) : std::string();
}

std::string MovedAside(const fs::path& path) {
    const fs::path aside = Files::MoveAside(path);
    return aside.empty() ? "it could not be moved aside" : "moved aside as " + aside.string();
}

} // namespace

fs::path SavedFile::BackupPath(const fs::path& path) {
    fs::path backup = path;
    // Appended, not swapped for the extension: prefs.json becomes prefs.json.bak.
    backup += ".bak";
    return backup;
}

SavedFile::Loaded SavedFile::Load(const fs::path& path, const Check& check) {
    Loaded result;
    if (Files::Present(path)) {
        std::string why = ReadSound(path, check, result.text);
        if (why.empty()) {
            result.source = Source::File;
            return result;
        }
        // ReadSound may have filled the text before the check refused it; a result with source
        // None must not carry it.
        result.text.clear();
        result.notice = path.string() + " cannot be used (" + why + "); " + MovedAside(path);
    }
    const fs::path backup = BackupPath(path);
    if (!Files::Present(backup)) {
        // If neither file was there, the notice stays empty and fellBack() is false, which marks a
        // first start.
        if (!result.notice.empty()) result.notice += "; there is no last good copy";
        return result;
    }
    if (result.notice.empty()) result.notice = path.string() + " is missing";
    std::string why = ReadSound(backup, check, result.text);
    if (why.empty()) {
        result.source = Source::Backup;
        result.notice += "; its last good copy " + backup.filename().string() + " is used";
        return result;
    }
    result.text.clear();
    result.notice += "; its last good copy " + backup.filename().string() + " cannot be used either (" + why +
                     "); " + MovedAside(backup);
    return result;
}

bool SavedFile::Save(const fs::path& path, std::string_view text, const Check& check, std::string* error) {
    std::string current;
    // Damaged content must not replace a good copy, and saving the same text again leaves the
    // older version in the `.bak`.
    if (Files::ReadAllText(path, current) && current != text && check && check(current).empty()) {
        // Best effort: a failed copy keeps the older .bak, and the save itself still goes ahead.
        Files::WriteAllText(BackupPath(path), current);
    }
    if (!Files::WriteAllText(path, text, error)) return false;
    std::string back;
    if (!Files::ReadAllText(path, back) || back != text) {
        if (error) *error = "the file does not read back as written";
        return false;
    }
    return true;
}

bool SavedFile::Delete(const fs::path& path) {
    // Both deletes run before the results are combined, so a failure on the file does not keep the
    // copy from being deleted.
    const bool file = Files::Delete(path);
    const bool backup = Files::Delete(BackupPath(path));
    return file && backup;
}

fs::path SavedFile::MoveBothAside(const fs::path& path) {
    const fs::path backup = BackupPath(path);
    // The copy's outcome is not reported; the returned path concerns the main file alone.
    if (Files::Present(backup)) Files::MoveAside(backup);
    return Files::MoveAside(path);
}

} // namespace engine
