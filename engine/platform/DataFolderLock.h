#pragma once
// One game per data folder: an advisory lock on `<folder>/.lock`, held for as long as this object lives.
// The system drops it when the process dies, however it dies, so a crash never leaves the folder locked.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    /// Takes the lock without waiting. False when another process holds it (or the lock file cannot be
    /// opened), with the reason in `error`; nothing in the folder is touched but the lock file.
    bool Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = ".lock";

private:
    int fd_ = -1;
};

} // namespace engine
