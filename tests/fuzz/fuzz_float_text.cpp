// The portable float text conversion against the standard library's on any input: the
// same reading of any text (how far, which error, which value), and the same shortest
// text for any double or float, the input's first bytes taken as one.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/float_text.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using kestrel::fuzz::Check;

template <class F>
bool Same(F a, F b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

template <class F>
void Read(const std::string& text) {
    F mine = F(-7), theirs = F(-7);
    const auto a = engine::portable::FromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    Check(a.ec == b.ec, "the same error as std::from_chars", text);
    Check(a.ptr == b.ptr, "read as far as std::from_chars", text);
    Check(Same(mine, theirs), "the same value as std::from_chars", text);
}

template <class F>
void Write(F value) {
    char mine[64], theirs[64];
    const auto a = engine::portable::ToChars(mine, mine + sizeof mine, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    Check(a.ec == std::errc() && b.ec == std::errc(), "room for the text");
    const std::string text(mine, a.ptr);
    Check(text == std::string(theirs, b.ptr), "the same text as std::to_chars", text);
    F back = F(0);
    engine::portable::FromChars(text.data(), text.data() + text.size(), back);
    Check(Same(back, value), "the text reads back as the value", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Read<double>(text);
    Read<float>(text);
    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        Write(d);
    }
    if (size >= sizeof(float)) {
        float f = 0;
        std::memcpy(&f, data, sizeof f);
        Write(f);
    }
    return 0;
}
