/*
 * Holds an exclusive flock on a file in the data folder through one descriptor, fd_, which is -1
 * while nothing is held. Acquire stores the descriptor only once the lock is won, and Release
 * closes it.
 */
#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    // Any earlier lock is given up first, even if the new attempt then fails.
    Release();
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::generic_category().message(errno);
        return false;
    }
    int result;
    // A signal can interrupt the call, which is no refusal, so it is repeated.
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        error = code == EWOULDBLOCK
                    ? "another game is running on the data folder " + folder.string()
                    : "cannot lock " + file.string() + ": " + std::generic_category().message(code);
        return false;
    }
    fd_ = fd;
    return true;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_); // closing the only descriptor drops the lock
    fd_ = -1;
}

} // namespace engine
