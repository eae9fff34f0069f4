#pragma once
// A child process for tests that run the real game binary: its standard output comes
// back line by line through a pipe, its standard error into a string, and every wait
// (for a line, for its end) has a time limit so a hung child fails the test instead of
// hanging it. Nothing here sleeps: each wait is a poll on the child's pipe or on the
// child itself. The game binary to run: KestrelBinary() (run_kestrel.h).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_kestrel.h"

namespace kestrel::test {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> args;  // after the program
        std::vector<std::string> env;   // NAME=VALUE, over this process's environment
        std::string stdinText;          // written to the child's standard input, then closed
        bool keepStdinOpen = false;     // ... or left open, a writer that never finishes
    };

    ChildProcess(const std::filesystem::path& program, Options options);
    ~ChildProcess();  // a child still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads output until a line contains `fragment`; that line, or none when the output
    // ends or `limit` passes first.
    std::optional<std::string> WaitForLine(const std::string& fragment, std::chrono::milliseconds limit);
    void Signal(int signal);
    // Waits for the child to end; its wait status, or none (the child is then killed)
    // when `limit` passes first. The rest of its output is read.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    const std::vector<std::string>& lines() const { return lines_; }
    std::string errors();  // standard error so far

private:
    bool ReadSome(int timeoutMs);
    void DrainErrors();

    pid_t pid_ = -1;
    int pidFd_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pending_;
    std::string errors_;
    std::vector<std::string> lines_;
    bool reaped_ = false;
};

}  // namespace kestrel::test
