/*
 * Turns script text into a checked list of commands, or into one error that names the place.
 * LoadScript takes the text from a file or standard input and hands it to ParseScript, which cuts
 * it into lines, has Tokenize split each line into words, looks the verb up in kVerbs and has
 * CheckArgs test the values. A list comes back only when the whole script passes, so the runner
 * can convert arguments without testing them again. ParseClockStep serves both the check here and
 * the runner's `clock` command.
 */
#include "engine/platform/headless/script.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/bounded_json.h"
#include "engine/core/float_text.h"

namespace engine::headless {
namespace {

struct Verb {
    std::string_view name;
    int minArgs;
    int maxArgs;
};

// The two numbers are the fewest and most arguments after the verb. CheckArgs indexes the
// arguments without looking at their count, so a new verb needs limits here that cover each index
// its check reads.
constexpr Verb kVerbs[] = {
    {"wait", 1, 1},      {"frames", 1, 1},         {"tap", 1, 1},         {"touch", 2, 2},         {"move", 2, 2},
    {"release", 0, 0},   {"drag", 2, 2},           {"dump", 1, 1},        {"pause", 0, 0},         {"resume", 0, 0},
    {"quit", 0, 0},      {"expect-visible", 1, 1}, {"expect-text", 2, 2}, {"screenshot", 1, 1},    {"wait-until", 1, 2},
    {"wait-gone", 1, 2}, {"expect-gone", 1, 1},    {"clock", 1, 1},       {"expect-record", 2, 2}, {"key", 1, 1},
    {"slide", 2, 2},
};

// Splits one line into words. An empty result means a blank or comment line, while `""` yields one
// empty argument, so the two stay distinct.
Result<std::vector<std::string>> Tokenize(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A `#` starts a comment only where a word would begin: `a#b` is one word, `a #b` is the
        // word `a`.
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        // Quotes count only at the start of a word; inside a bare word they are ordinary
        // characters. The closing quote ends the word, so `"a"b` gives two arguments.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    const char e = line[i++];
                    // `\n` becomes a line break; after any other backslash the next character
                    // stands for itself, which covers `\"` and `\\`.
                    token += e == 'n' ? '\n' : e;
                } else {
                    token += c;
                }
            }
            if (!closed) return Error{"unterminated quoted argument"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
        }
        out.push_back(std::move(token));
    }
    return out;
}

// The whole text must be used up, so "12x" fails, though stoi alone would accept it as 12. Values
// that are not finite are refused as well.
bool IsNumber(const std::string& s, bool integer) {
    if (s.empty()) return false;
    if (integer) {
        long long v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size();
    }
    double v = 0;
    auto [p, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// The runner converts with stoi / stof / stod, which throw outside their type's range
// (1e39 as a float, 3000000000 as an int, a subnormal double); such a text must be a
// script error here, not an exception in the middle of the run.
template <class Convert>
bool RunnerTakes(const std::string& s, Convert convert) {
    try {
        const auto v = convert(s);
        if constexpr (std::is_floating_point_v<decltype(v)>) return std::isfinite(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Both tests are needed: IsNumber refuses trailing text, and RunnerTakes refuses what fits a long
// long but not an int.
bool IsInt(const std::string& s) {
    return IsNumber(s, true) && RunnerTakes(s, [](const std::string& t) { return std::stoi(t); });
}
bool IsFloat(const std::string& s) {
    return IsNumber(s, false) && RunnerTakes(s, [](const std::string& t) { return std::stof(t); });
}
bool IsDouble(const std::string& s) {
    return IsNumber(s, false) && RunnerTakes(s, [](const std::string& t) { return std::stod(t); });
}

// Checks values that the argument count cannot settle and returns the reason, or an empty string
// when the command is fine. It must run after the count check in ParseScript, because it reads
// `a[0]` and `a[1]` directly.
std::string CheckArgs(const ScriptCommand& c) {
    const auto& a = c.args;
    // A wait runs as a count of 1/60 s frames, which must fit the runner's integer.
    constexpr double kMaxWaitSeconds = 1e15;
    // The order of the tests matters: stod runs only once IsDouble has passed, so it cannot throw
    // here. The upper limit gives 1e15 * 60 = 6e16 frames, well inside a long long.
    if (c.verb == "wait" && (!IsDouble(a[0]) || std::stod(a[0]) < 0 || std::stod(a[0]) > kMaxWaitSeconds))
        return "wait takes a number of seconds from 0 to 1e15";
    // IsNumber has already parsed the text as a long long, so stoll cannot overflow on it.
    if (c.verb == "frames" && (!IsNumber(a[0], true) || std::stoll(a[0]) < 0))
        return "frames takes a whole number >= 0";
    if ((c.verb == "touch" || c.verb == "move") && (!IsFloat(a[0]) || !IsFloat(a[1])))
        return c.verb + " takes two numbers (screen pixels)";
    if (c.verb == "drag") {
        if (!IsInt(a[0])) return "drag takes a cell index to drag from";
        if (a[1] != "delete" && !IsInt(a[1])) return "drag takes a cell index or 'delete' to drag to";
    }
    // A wait for a name counts frames in the runner's integer too; a day is plenty.
    constexpr double kMaxNameWaitSeconds = 86'400;
    // The time-out is optional; with one argument there is nothing to check and the runner uses
    // kDefaultWaitSeconds.
    if ((c.verb == "wait-until" || c.verb == "wait-gone") && a.size() == 2 &&
        (!IsDouble(a[1]) || std::stod(a[1]) < 0 || std::stod(a[1]) > kMaxNameWaitSeconds))
        return c.verb + " takes a time-out in seconds from 0 to 86400";
    if (c.verb == "expect-record" && (a[0].empty() || a[0].front() != '/'))
        return "expect-record takes a path into the records, like /SaveGameData/NumLevelCompleted";
    if (c.verb == "clock")
        if (auto step = ParseClockStep(a[0]); !step) return step.error();
    if (c.verb == "key" && a[0] != "escape" && a[0] != "back" && a[0] != "f11" && a[0] != "alt+enter")
        return "key takes escape, back, f11 or alt+enter";
    if (c.verb == "slide" && (!IsFloat(a[1]) || std::stof(a[1]) < 0 || std::stof(a[1]) > 1))
        return "slide takes a slider and a place along it from 0 (its left end) to 1 (its right end)";
    if (c.verb == "dump" && a[0] != "records" && a[0] != "prefs" && a[0] != "scene" && a[0] != "ui")
        return "dump takes records, prefs, scene or ui";
    return {};
}

}  // namespace

// Adds up the pieces from left to right: "+1h30m" is 1 * 3600 + 30 * 60 = 5400 seconds. Units may
// come in any order and may repeat, so "+1h1h" is 7200.
Result<double> ParseClockStep(std::string_view text) {
    const std::string usage = "clock takes +DURATION, pieces of a number and d, h, m or s (+2h, +3d, +1h30m)";
    if (text.empty() || text.front() != '+')
        return Error{usage + "; '" + std::string(text) + "' does not start with +"};
    // A hundred years; beyond it the records' dates leave their range.
    constexpr double kMaxSeconds = 100.0 * 365 * 86'400;
    double total = 0;
    size_t i = 1;
    if (i == text.size()) return Error{usage};
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
        // Catches a unit with no number before it ("+h") and a number with no unit after it
        // ("+30"). Past this point `text[i]` is a valid index.
        if (i == start || i == text.size())
            return Error{usage + "; '" + std::string(text) + "' lacks a number or a unit"};
        const std::string number(text.substr(start, i - start));
        double value = 0;
        auto [end, ec] = FloatFromChars(number.data(), number.data() + number.size(), value);
        // The scan above accepts any mix of digits and dots, so a text such as "1.2.3" is only
        // refused here.
        if (ec != std::errc() || end != number.data() + number.size())
            return Error{fmt::format("{}; '{}' is not a number", usage, number)};
        double unit = 0;
        switch (text[i]) {
            case 'd': unit = 86'400; break;
            case 'h': unit = 3'600; break;
            case 'm': unit = 60; break;
            case 's': unit = 1; break;
            default: return Error{usage + "; '" + std::string(1, text[i]) + "' is not a unit"};
        }
        ++i;
        total += value * unit;
        // Tested after each piece, so a long run of pieces stops as soon as the sum passes the
        // limit.
        if (!std::isfinite(total) || total > kMaxSeconds) return Error{"clock moves at most 100 years at a time"};
    }
    return total;
}

namespace {

// The script's own words and names come back in errors; a byte a terminal would act
// on (NUL, escapes, bytes that are not UTF-8) is shown as \xNN instead.
Error ScriptError(int lineNo, const std::string& why) {
    return Error{"line " + std::to_string(lineNo) + ": " + PrintableBytes(why, 300)};
}

}  // namespace

// Stops at the first bad line and returns its error in place of the commands gathered so far. The
// total size is tested before any line is split.
Result<std::vector<ScriptCommand>> ParseScript(std::string_view text) {
    if (text.size() > kMaxScriptBytes)
        return Error{"the script is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                     std::to_string(kMaxScriptBytes)};
    std::vector<ScriptCommand> commands;
    int lineNo = 0;
    size_t pos = 0;
    // With no line break left, `pos` is set to size + 1, which ends the loop. Text ending in a
    // line break gives one more empty line, which is skipped like any blank one.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Scripts with CRLF line ends parse the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxScriptLineBytes)
            return ScriptError(lineNo, "the line is " + std::to_string(line.size()) +
                                           " bytes, more than the limit of " + std::to_string(kMaxScriptLineBytes));
        auto tokens = Tokenize(line);
        if (!tokens) return ScriptError(lineNo, tokens.error());
        // Skipped lines have already been counted, so the line numbers in errors and results match
        // the text.
        if (tokens->empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        c.verb = tokens->front();
        c.args.assign(tokens->begin() + 1, tokens->end());
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (v.name == c.verb) verb = &v;
        if (!verb) return ScriptError(lineNo, "unknown command '" + c.verb + "'");
        const int n = static_cast<int>(c.args.size());
        if (n < verb->minArgs || n > verb->maxArgs)
            return ScriptError(lineNo,
                               c.verb + " takes " + std::to_string(verb->minArgs) +
                                   (verb->maxArgs != verb->minArgs ? " to " + std::to_string(verb->maxArgs) : "") +
                                   " argument(s), got " + std::to_string(n));
        if (std::string why = CheckArgs(c); !why.empty()) return ScriptError(lineNo, why);
        commands.push_back(std::move(c));
    }
    return commands;
}

namespace {

// All of standard input, read in slices so that `stopped` (a quit signal) can end the
// wait for a writer that never closes it; false when it did.
bool ReadStandardInput(std::stringstream& text, const std::function<bool()>& stopped) {
    char buffer[16384];
    for (;;) {
        if (stopped && stopped()) return false;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A signal can interrupt the read; going round again lets `stopped` decide whether to give
        // up.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.write(buffer, n);
    }
}

}  // namespace

Result<std::vector<ScriptCommand>> LoadScript(const std::string& path, const std::function<bool()>& stopped) {
    std::stringstream text;
    if (path == "-") {
        if (!ReadStandardInput(text, stopped)) return Error{"the script on standard input was cut off by a signal"};
    } else {
        // A folder opens as a stream with nothing to read: say so rather than run nothing.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) return Error{"script " + path + " is a folder, not a file"};
        std::ifstream in(path, std::ios::binary);
        if (!in) return Error{"cannot read script " + path};
        // Copying an empty file sets the fail bit on `text`, but str() still gives an empty
        // string, so an empty script parses to no commands.
        text << in.rdbuf();
        if (in.bad()) return Error{"cannot read script " + path};
    }
    auto parsed = ParseScript(text.str());
    if (!parsed) return Error{"script " + path + ": " + parsed.error()};
    return parsed;
}

}  // namespace engine::headless
