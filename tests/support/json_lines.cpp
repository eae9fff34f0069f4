/*
 * Runs a shell command and turns each newline-ended line of its output into a JSON value, in
 * order.
 */
#include "tests/support/json_lines.h"

#include <cstdio>

namespace kestrel::test {

JsonLinesRun RunForJsonLines(const std::string& command) {
    JsonLinesRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string line;
    // An int keeps EOF distinct from a 0xFF byte.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
        line.clear();
    }
    run.status = pclose(out);
    return run;
}

}  // namespace kestrel::test
