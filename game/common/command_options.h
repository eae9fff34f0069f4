#pragma once
// What every command of `kestrel` shares on its command line: the checks of typed
// values and how a parse ends. A usage fault is one line on standard error and exit
// status 2; --help and --version print on standard output and give 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace Puzzle::Commands {

// The usage fault's exit status.
constexpr int kUsageError = 2;

// A value of decimal digits between min and max.
CLI::Validator WholeNumber(uint64_t min, uint64_t max);
// A finite number of seconds above 0, at most max.
CLI::Validator Seconds(double max);
// A seed of the shared random generator: any whole number that fits 64 bits.
CLI::Validator Seed();
// A file to read: "-" (standard input) or a readable file, not a folder.
CLI::Validator ReadableFile();

// Parses `args` (the words after the program's name). nullopt when the command is to
// run; otherwise its exit status, the message printed: 0 after --help or --version,
// kUsageError after one line "NAME: what was wrong" on standard error.
std::optional<int> Parse(CLI::App& app, std::vector<std::string> args, std::string_view name);
// The same for a fault found after parsing (two options that do not go together).
int UsageError(std::string_view name, std::string_view problem);

}  // namespace Puzzle::Commands
