#pragma once
// What every fuzz target shares: a quiet log (the harness reads crashes, not lines) and
// a check that stops the run with the broken property named, so a wrong round trip
// counts as a finding just like a crash does.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace kestrel::fuzz {

inline void QuietLog() { engine::Debug::SetStderrEnabled(false); }

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) Fail(what, detail);
}

}  // namespace kestrel::fuzz
