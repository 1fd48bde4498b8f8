/*
 * Reads and replaces whole files on a POSIX system so that a reader of the target finds either the
 * old bytes or the new ones. A write goes to a temporary file beside the target, is synced and
 * closed, takes the target's name by rename, and then has its folder synced; leftovers of dead
 * processes are cleared last. Reads and writes report failure as false plus an optional reason.
 * The state shared between calls is one hook slot, which both setters overwrite and WriteAllText
 * calls at two points.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the order in which other statics start does
// not matter. Both setters assign this one slot, so the latest call wins.
std::function<void(Files::WriteStage, const fs::path&)>& FaultHook() {
    static std::function<void(Files::WriteStage, const fs::path&)> hook;
    return hook;
}

void RunHook(Files::WriteStage stage, const fs::path& target) {
    if (FaultHook()) FaultHook()(stage, target);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string ErrnoText(int code) { return std::generic_category().message(code); }

// write may take fewer bytes than asked, so the loop advances by what was taken: with 4 of 10
// bytes written, the next call gets the last 6. On false, errno still holds the cause for the
// caller.
bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

int FsyncRetrying(int fd) {
    int result;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

// Makes a rename or a new entry in `folder` durable. Some file systems cannot sync a folder (EINVAL); the
// rename itself is still atomic there, so this is best effort.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    FsyncRetrying(fd);
    ::close(fd);
}

bool SomethingAt(const fs::path& path) {
    std::error_code ec;
    // symlink_status so a dangling link also counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

std::string UtcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The pattern gives 16 characters for a four-digit year, so the buffer has room to spare. It
    // has no colon or space, which keeps it plain inside a file name.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// `<name>.tmp-<pid>` of a process that is gone, or the `<name>.tmp` of older builds.
bool StrayTemporary(const std::string& entry, const std::string& prefix) {
    if (entry == prefix) return true;
    if (!entry.starts_with(prefix + "-")) return false;
    const std::string digits = entry.substr(prefix.size() + 1);
    // At most nine digits keeps the number below one billion, so it fits a 32-bit pid_t and stol
    // cannot throw.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 delivers nothing and just tests for the process. Only ESRCH proves it gone; EPERM
    // means it runs under another user, so its file must stay.
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void RemoveStrayTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code ec;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // The new content is already in place when this runs, so an error ends the scan or is dropped
    // rather than failing the write.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (StrayTemporary(entry, prefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace

bool Files::Present(const fs::path& path) { return SomethingAt(path); }

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::ReadAllText(const fs::path& path, std::string& out, std::string* error) {
    out.clear();
    // Without blocking: a FIFO in the file's place would otherwise wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved first, because the link check below makes system calls of its own that may change
        // errno.
        const int code = errno;
        std::error_code ec;
        if (code == ENOENT && fs::is_symlink(fs::symlink_status(path, ec)))
            SetError(error, "a link to nothing");
        else
            SetError(error, ErrnoText(code));
        return false;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer is about the very file that will be
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        const bool fifo = S_ISFIFO(info.st_mode);
        ::close(fd);
        SetError(error, folder ? "a folder, not a file"
                        : fifo ? "a FIFO, not a regular file"
                               : "not a regular file");
        return false;
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            SetError(error, ErrnoText(code));
            return false;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    // The text is handed over only after end of file, so a read that fails halfway leaves the
    // caller's string empty.
    out = std::move(text);
    return true;
}

bool Files::WriteAllText(const fs::path& path, std::string_view text, std::string* error) {
    // A path such as "saves/" ends in no file name, which leaves nothing to rename onto.
    if (!path.has_filename()) {
        SetError(error, "the path names no file");
        return false;
    }
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            SetError(error, "cannot create the folder " + folder.string() + ": " + ec.message());
            return false;
        }
    }

    // A name of this process's own: two processes never write into one temporary file.
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + temp.string() + ": " + ErrnoText(errno));
        return false;
    }
    // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
    // name on a file with missing content.
    if (!WriteAll(fd, text) || FsyncRetrying(fd) != 0) {
        // close and unlink can overwrite errno, so the cause is kept before the clean-up.
        int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + temp.string() + ": " + ErrnoText(code));
        return false;
    }
    // Some file systems report a delayed write error only at close, so this result also decides
    // whether the target may be replaced.
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + temp.string() + ": " + ErrnoText(code));
        return false;
    }
    RunHook(WriteStage::TempWritten, path);

    // Both names lie in the same folder, which lets rename swap the file in one step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        SetError(error, "cannot replace the file: " + ErrnoText(code));
        return false;
    }
    RunHook(WriteStage::Renamed, path);
    SyncFolder(folder);
    RemoveStrayTemporaries(path);
    return true;
}

bool Files::Delete(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return false;
    // remove reports no error for an absent path, so the result rests on a second look at what is
    // there now.
    if (SomethingAt(path)) return false;
    SyncFolder(path.parent_path());
    return true;
}

fs::path Files::MoveAside(const fs::path& path) {
    if (!path.has_filename() || !SomethingAt(path)) return {};
    fs::path base = path;
    base += ".corrupt-" + UtcTimestamp();
    fs::path target = base;
    // rename would silently replace an existing file, so a free name is sought first. Two moves
    // within one second share a timestamp: the second gets "-2", and after "-10000" the search
    // gives up.
    for (int n = 2; SomethingAt(target); ++n) {
        if (n > 10000) return {};
        target = base;
        target += "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    SyncFolder(path.parent_path());
    return target;
}

void Files::SetWriteFaultHook(std::function<void(WriteStage)> hook) {
    // An empty function must not reach the lambda below: the wrapper itself would count as set,
    // and calling it would throw.
    if (!hook) {
        FaultHook() = nullptr;
        return;
    }
    FaultHook() = [hook = std::move(hook)](WriteStage stage, const fs::path&) { hook(stage); };
}

void Files::SetWriteTargetHook(std::function<void(WriteStage, const fs::path&)> hook) {
    FaultHook() = std::move(hook);
}

} // namespace engine
