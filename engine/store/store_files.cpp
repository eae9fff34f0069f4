/*
 * Passes file operations on to the matching POSIX calls and hands their results and errno back.
 * Two of them add logic: opening repeats while a signal interrupts it, and the rename that must
 * not replace falls back to a check followed by a plain rename.
 */
#include "engine/store/store_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

int StoreFiles::Open(const char* path, int flags, mode_t mode) {
    for (;;) {
        const int fd = ::open(path, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

ssize_t StoreFiles::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t StoreFiles::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int StoreFiles::Sync(int fd) { return ::fsync(fd); }
int StoreFiles::Close(int fd) { return ::close(fd); }
int StoreFiles::Rename(const char* from, const char* to) { return ::rename(from, to); }

int StoreFiles::RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    const int rc = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    // EINVAL (the flag is not supported there) and ENOSYS (no such call) lead to the fallback;
    // other errors, EEXIST among them, go straight back.
    if (rc == 0 || (errno != EINVAL && errno != ENOSYS)) return rc;
#endif
    return RenameUnlessPresent(from, to);
}

int StoreFiles::RenameUnlessPresent(const char* from, const char* to) {
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link at `to` counts as present.
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

int StoreFiles::Unlink(const char* path) { return ::unlink(path); }

StoreFiles& StoreFiles::System() {
    static StoreFiles files;
    return files;
}

}  // namespace engine
