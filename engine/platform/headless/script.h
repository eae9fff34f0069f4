#pragma once
// The headless script language: one command per line, `#` starts a comment, arguments
// are separated by blanks and may be double-quoted ("Fight now", with \" and \\).
//
//   wait SECONDS            frames N              tap NAME
//   touch X Y               move X Y              release
//   drag FROM TO            (TO is a cell index or `delete`)
//   dump records|prefs|scene|ui
//   pause                   resume                quit
//   expect-visible NAME     expect-text NAME TEXT screenshot FILE
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine::headless {

struct ScriptCommand {
    int line = 0;             // 1-based line in the script
    std::string verb;
    std::vector<std::string> args;
};

// Parses and checks a whole script; the error names the line and what is wrong.
Result<std::vector<ScriptCommand>> ParseScript(std::string_view text);

// Reads a script file ("-" is standard input) and parses it; the error names the file.
Result<std::vector<ScriptCommand>> LoadScript(const std::string& path);

}  // namespace engine::headless
