#pragma once
// Runs the game binary as a player or a designer would, with its output captured.
// The binary: $KESTREL_BINARY, else "kestrel" in the folder above the test program.
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::test {

struct Finished {
    int status = -1;  // the exit status; -1 when the program did not end by itself
    std::string out;  // standard output
    std::string err;  // standard error
    // The lines of standard error.
    std::vector<std::string> ErrLines() const;
};

std::filesystem::path KestrelBinary();

// Runs the binary with `args`, standard input empty; waits for it to end.
Finished RunKestrel(const std::vector<std::string>& args);

}  // namespace kestrel::test
