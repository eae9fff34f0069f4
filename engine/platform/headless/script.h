#pragma once
// The headless script language: one command per line, `#` starts a comment, arguments
// are separated by blanks and may be double-quoted ("Fight now", with \" and \\).
//
//   wait SECONDS            frames N              tap NAME
//   wait-until NAME [SECONDS]                     wait-gone NAME [SECONDS]
//   clock +DURATION         (DURATION: pieces of a number and d, h, m or s: +2h, +1h30m)
//   touch X Y               move X Y              release
//   drag FROM TO            (TO is a cell index or `delete`)
//   dump records|prefs|scene|ui
//   pause                   resume                quit
//   expect-visible NAME     expect-gone NAME      expect-text NAME TEXT
//   expect-record /PATH VALUE  (a path into `dump records`: /UserData/Gem 30)
//   screenshot FILE
//   key escape|back|f11|alt+enter   (back: a phone's back key, read as Escape)
//   slide NAME FRACTION     (a press and release on NAME at FRACTION of its width)
//
// NAME is a UI element (by name or slash-separated path) or, where no UI element of
// that name shows, an object of the 3D world seen through the main camera.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine::headless {

struct ScriptCommand {
    int line = 0;  // 1-based line in the script
    std::string verb;
    std::vector<std::string> args;
};

// A script longer than this, or with a longer line, is refused whole.
inline constexpr size_t kMaxScriptBytes = 1u << 20;
inline constexpr size_t kMaxScriptLineBytes = 4096;

// How long `wait-until` and `wait-gone` wait when the line gives no time.
inline constexpr double kDefaultWaitSeconds = 10;

// Reads the DURATION of `clock +DURATION` as seconds: a "+" and then one or more pieces
// of a number and a unit (d, h, m, s), as in "+2h", "+3d", "+90m", "+1h30m", "+0.5h".
// The error says what is wrong with the text.
Result<double> ParseClockStep(std::string_view text);

// Parses and checks a whole script; the error names the line and what is wrong.
Result<std::vector<ScriptCommand>> ParseScript(std::string_view text);

// Reads a script file ("-" is standard input) and parses it; the error names the file.
// Standard input is read in slices, and the read gives up as soon as `stopped` says so
// (the runs pass their quit-signal check: a writer that never closes the input must not
// keep a signalled game waiting).
Result<std::vector<ScriptCommand>> LoadScript(const std::string& path, const std::function<bool()>& stopped = {});

}  // namespace engine::headless
