/*
 * Owns one file descriptor whose flock marks the data folder as in use; closing the descriptor
 * releases the lock. Moves hand the descriptor over and leave -1 behind, so it is closed once.
 */
#include "engine/platform/process/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::string DataFolderLock::Take(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a child process must not carry the lock past this one's end.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // flock also works on a read-only descriptor, so a lock file that already exists still guards
    // a folder that cannot be written.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == EROFS || errno == EACCES || errno == ENOENT) {
            Debug::LogWarning("The data folder " + folder.string() + " cannot hold its lock file (" +
                              std::strerror(errno) + "); the game runs, but nothing it does can be saved there");
            // Empty here means "go on", not "locked": on a fresh object held() stays false.
            return {};
        }
        return "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return "another game is already running on the data folder " + folder.string() +
                   "; close it first, or give this one another folder with --data-dir";
        return "cannot lock the data folder " + folder.string() + ": " + std::strerror(error);
    }
    // The old lock goes only after the new one is held. Taking the same folder twice fails, as
    // flock treats the second open as a rival.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return {};
}

}  // namespace engine
