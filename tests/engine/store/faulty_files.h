#pragma once
// A file layer for the preference store that makes one chosen call fail, as a full
// disk, a read-only folder or a failing device would, and passes every other call to
// the system. Calls are counted from the moment a fault is armed.
#include <cerrno>
#include <string>
#include <vector>

#include "engine/store/store_files.h"

namespace kestrel::test {

class FaultyFiles final : public engine::StoreFiles {
public:
    // Fails the call numbered `call` (0 is the first after arming) with `error`, and every
    // later call too when `sticky`. A failing write first writes half of what it was
    // given and reports that, so the file is left cut short, then fails on the next
    // call, as a disk that fills up does.
    void Arm(int call, int error, bool sticky = false) {
        armed_ = true, failAt_ = call, error_ = error, sticky_ = sticky, cutShort_ = false, calls_.clear();
    }
    void Disarm() { armed_ = false; }
    // What the calls since arming were, in order ("open /x/prefs.json.tmp", "write", ...).
    const std::vector<std::string>& calls() const { return calls_; }

    int Open(const char* path, int flags, mode_t mode) override {
        if (Fails("open " + std::string(path))) return -1;
        return StoreFiles::Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        if (Fails("read")) return -1;
        return StoreFiles::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (cutShort_) {
            cutShort_ = false;
            return Fail("write");
        }
        if (Due() && size > 1) {
            calls_.push_back("write (half)");
            cutShort_ = true;
            return StoreFiles::Write(fd, data, size / 2);
        }
        if (Fails("write")) return -1;
        return StoreFiles::Write(fd, data, size);
    }
    int Sync(int fd) override {
        if (Fails("sync")) return -1;
        return StoreFiles::Sync(fd);
    }
    int Close(int fd) override {
        // The descriptor is closed whatever is reported, as the system does.
        const bool fails = Fails("close");
        const int rc = StoreFiles::Close(fd);
        if (fails) return -1;
        return rc;
    }
    int Rename(const char* from, const char* to) override {
        if (Fails("rename " + std::string(to))) return -1;
        return StoreFiles::Rename(from, to);
    }
    int RenameNoReplace(const char* from, const char* to) override {
        if (Fails("move aside " + std::string(to))) return -1;
        return StoreFiles::RenameNoReplace(from, to);
    }
    int Unlink(const char* path) override {
        // Cleaning up never fails here: the test looks at what the store leaves behind.
        calls_.push_back("unlink " + std::string(path));
        return StoreFiles::Unlink(path);
    }

private:
    bool Due() const {
        if (!armed_) return false;
        const int n = static_cast<int>(calls_.size());
        return sticky_ ? n >= failAt_ : n == failAt_;
    }
    int Fail(const std::string& what) {
        calls_.push_back(what + " (fails)");
        errno = error_;
        return -1;
    }
    bool Fails(const std::string& what) {
        if (Due()) return Fail(what) != 0;
        if (armed_) calls_.push_back(what);
        return false;
    }

    bool armed_ = false;
    bool sticky_ = false;
    bool cutShort_ = false;
    int failAt_ = 0;
    int error_ = EIO;
    std::vector<std::string> calls_;
};

}  // namespace kestrel::test
