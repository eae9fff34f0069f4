// Headless scripts from any text: the parser never crashes, and every command it
// accepts has arguments the runner can convert the way it does (stod, stoll, stof,
// stoi throw on values out of their range, which would end the run with an uncaught
// exception instead of a script error).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/headless/script.h"
#include "engine/platform/headless/script_runner.h"
#include "tests/fuzz/fuzz_check.h"

using engine::headless::kMaxScriptBytes;
using engine::headless::ParseScript;
using engine::headless::ScriptRunner;
using kestrel::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = ParseScript(text);
    if (!parsed) {
        const std::string& error = parsed.error();
        Check(error.rfind("line ", 0) == 0 || (size > kMaxScriptBytes && error.rfind("the script is ", 0) == 0),
              "a script error names no line", error);
        for (const char ch : error)
            Check(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F, "a script error echoes a control byte", error);
        return 0;
    }
    for (const auto& c : parsed.value()) {
        const auto& a = c.args;
        if (c.verb == "wait") {
            const double frames = std::stod(a[0]) / ScriptRunner::kStep;
            Check(std::isfinite(frames) && frames >= 0 && frames < 9.2e18, "wait gives no frame count", a[0]);
        } else if (c.verb == "frames") {
            Check(std::stoll(a[0]) >= 0, "negative frame count", a[0]);
        } else if (c.verb == "touch" || c.verb == "move") {
            Check(std::isfinite(std::stof(a[0])) && std::isfinite(std::stof(a[1])), "touch point is not finite");
        } else if (c.verb == "drag") {
            (void)std::stoi(a[0]);
            if (a[1] != "delete") (void)std::stoi(a[1]);
        }
    }
    return 0;
}
