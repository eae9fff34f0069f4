#pragma once
// A shell command whose standard output is one JSON object a line, as the game binary
// writes the results of a script: the lines, parsed, and the exit status. A line that
// is not JSON comes back as a discarded value, so a test sees it fail instead of losing
// it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrel::test {

struct JsonLinesRun {
    int status = -1;  // pclose's wait status; -1 when the command could not start
    std::vector<nlohmann::json> lines;
};

// Runs `command` through the shell, waits for it to end and parses each line it wrote.
JsonLinesRun RunForJsonLines(const std::string& command);

}  // namespace kestrel::test
