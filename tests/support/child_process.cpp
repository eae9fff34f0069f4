/*
 * Starts a program with its three standard streams on pipes and lets a test wait on it with time
 * limits. The constructor spawns the child and keeps the parent's pipe ends; WaitForLine and
 * WaitForExit then read output through ReadSome, which fills lines_, while DrainErrors gathers the
 * error text. Once WaitForExit has collected the child, reaped_ keeps Signal and the destructor
 * from killing an id that may belong to another process by then.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace kestrel::test {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

ChildProcess::ChildProcess(const fs::path& program, Options options) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps the original ends out of the child, while the dup2 copies below survive.
    // Otherwise the child would hold the writing end of its own stdin and never see end of input.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    const std::string bin = program.string();
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (std::string& a : options.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        // The name is compared with its equals sign, so A=1 replaces an inherited A=0 but leaves
        // AB=0 alone.
        for (const std::string& mine : options.env)
            replaced = replaced || entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        if (!replaced) envp.push_back(*e);
    }
    for (std::string& e : options.env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid_, bin.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]), ::close(err[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(in[1]), ::close(out[0]), ::close(err[0]);
        return;
    }
    // Small scripts only: they fit in the pipe, so this never waits on the child.
    for (size_t done = 0; done < options.stdinText.size();) {
        const ssize_t n = ::write(in[1], options.stdinText.data() + done, options.stdinText.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (options.keepStdinOpen) in_ = in[1];
    else ::close(in[1]);
    out_ = out[0];
    // Made non-blocking so DrainErrors can read until nothing is left without waiting for more.
    err_ = err[0];
    ::fcntl(err_, F_SETFL, O_NONBLOCK);
    // Becomes readable when the child ends, so WaitForExit can poll for that together with output.
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (int fd : {in_, out_, err_, pidFd_})
        if (fd >= 0) ::close(fd);
}

// True means the caller may try again, not that a line came: an interrupted poll or error text
// alone also gives true. False means the time passed, poll failed or the output ended.
bool ChildProcess::ReadSome(int timeoutMs) {
    if (out_ < 0) return false;
    pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const int ready = ::poll(p, 2, timeoutMs);
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return false;
    DrainErrors();
    if (!(p[0].revents & (POLLIN | POLLHUP))) return true;
    char buf[8192];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) {  // the output ended
        ::close(out_);
        out_ = -1;
        return false;
    }
    pending_.append(buf, static_cast<size_t>(n));
    // A read can stop mid-line: "ab\ncd" adds "ab" and leaves "cd" in pending_ for the next read
    // to finish.
    for (size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
        lines_.push_back(pending_.substr(0, nl));
        pending_.erase(0, nl + 1);
    }
    return true;
}

void ChildProcess::DrainErrors() {
    char buf[8192];
    for (ssize_t n; (n = ::read(err_, buf, sizeof buf)) > 0;) errors_.append(buf, static_cast<size_t>(n));
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& fragment, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    // Starting at 0 also searches lines read by earlier calls, so asking twice for a fragment
    // returns the same line.
    for (size_t seen = 0;;) {
        for (; seen < lines_.size(); ++seen)
            if (lines_[seen].find(fragment) != std::string::npos) return lines_[seen];
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || !ReadSome(static_cast<int>(left))) return std::nullopt;
    }
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            // Output written just before the end may still sit in the pipe; the zero timeout takes
            // it without waiting.
            while (ReadSome(0)) {
            }
            DrainErrors();
            // Still in waitpid's encoding: exit code 3 arrives as 768 on Linux and needs
            // WEXITSTATUS.
            return status;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            ::kill(pid_, SIGKILL);
            // reaped_ stays false here, so the destructor still collects the killed child.
            return std::nullopt;
        }
        // The child's end (or output, which must be read so it never blocks on a full
        // pipe) wakes this up.
        pollfd p[3] = {{pidFd_, POLLIN, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(p, 3, static_cast<int>(left)) > 0) {
            if (p[1].revents & POLLIN) ReadSome(0);
            DrainErrors();
        }
    }
}

std::string ChildProcess::errors() {
    DrainErrors();
    return errors_;
}

}  // namespace kestrel::test
