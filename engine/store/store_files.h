#pragma once
// The file calls the preference store makes, behind one small interface so that a test
// can make any of them fail (a full disk, a read-only folder, a flush the device refuses)
// and check that the store on disk is still the last good one. Each call answers like
// the system call it stands for: -1 (or false) with errno set on failure.
#include <sys/types.h>

#include <cstddef>

namespace engine {

class StoreFiles {
public:
    virtual ~StoreFiles() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    // Flushes a file (or, opened as a folder, the folder's entries) to the device.
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // Like Rename, but fails with EEXIST instead of replacing `to`.
    virtual int RenameNoReplace(const char* from, const char* to);
    // RenameNoReplace where the file system or C library (the browser build's) has no
    // such rename: a look at `to`, then the rename. Safe while the one running game
    // holds the data folder's lock, as nothing else makes `to` between the two.
    static int RenameUnlessPresent(const char* from, const char* to);
    virtual int Unlink(const char* path);

    // The system's own calls.
    static StoreFiles& System();
};

}  // namespace engine
