#pragma once
// One running game per data folder: an advisory lock (flock) on the file "kestrel.lock"
// in the folder, held as long as the lock object lives. The kernel lets it go when the
// process ends however it ends, so a crash or a kill never leaves the folder locked.
// Processes that use other folders (the simulator's workers, tests running games side by
// side) never meet.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "kestrel.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on `folder` (which must exist). Empty on success; otherwise one
    // line saying why the game must not run. A folder where the lock file cannot be made
    // (read-only) is not refused: nothing can be saved there, so nothing is overwritten.
    std::string Take(const std::filesystem::path& folder);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
