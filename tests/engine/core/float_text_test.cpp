// The portable float text conversion, held against the standard library's: it stands in
// for it in the browser build, so every difference here is a difference a player of
// that build would see (a sheet value read otherwise, a record written otherwise).
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The outcome of one conversion, with the value widened to double so that float and double runs
// share one comparison. Widening a float is exact, so no difference is lost.
struct Parsed {
    std::errc ec;
    // Characters consumed from the start. "1e+x" gives 1, because an exponent without digits is
    // not part of the number.
    size_t used;
    double value;
};

template <class F>
Parsed ParseStd(const std::string& text) {
    // from_chars leaves its output alone when it fails, so the seed of -7 comes back for bad text.
    // ParsePortable uses the same seed, which exposes a conversion that writes a value although it
    // reports an error.
    F v = F(-7);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return {r.ec, static_cast<size_t>(r.ptr - text.data()), static_cast<double>(v)};
}

template <class F>
Parsed ParsePortable(const std::string& text) {
    F v = F(-7);
    const auto r = engine::portable::FromChars(text.data(), text.data() + text.size(), v);
    return {r.ec, static_cast<size_t>(r.ptr - text.data()), static_cast<double>(v)};
}

// Differs from == in two ways: two NaNs count as the same, whatever their sign, and zeros must
// agree in sign, so 0.0 and -0.0 are different.
bool Same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(FloatText, ReadsAsTheStandardLibraryDoes) {
    // Besides malformed and partly numeric text, the table probes rounding and range.
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and has to round to the even one,
    // 9007199254740992. 2e-324 is less than half the smallest subnormal double, while 4.9e-324
    // reads as that subnormal.
    const char* cases[] = {
        "0",
        "-0",
        "1",
        "-1.5",
        "3.25e2",
        "1E-3",
        ".5",
        "5.",
        ".",
        "-",
        "+1",
        " 1",
        "1e",
        "1e+",
        "1e+x",
        "2.5e-3x",
        "abc",
        "",
        "inf",
        "-Infinity",
        "INFINITY",
        "infin",
        "nan",
        "-NaN",
        "nan(123)",
        "nan(",
        "nan(a_b)",
        "1e308",
        "1.8e308",
        "1e400",
        "-1e400",
        "4.9e-324",
        "2e-324",
        "1e-400",
        "3.4028235e38",
        "3.5e38",
        "1e-46",
        "0x10",
        "0.000000000000000000000000000000001",
        "123456789012345678901234567890",
        "1,5",
        "1.2.3",
        "00012",
        "9007199254740993",
        "2.2250738585072011e-308",
        "1e-45",
    };
    for (const char* c : cases) {
        const std::string text = c;
        const Parsed sd = ParseStd<double>(text), pd = ParsePortable<double>(text);
        EXPECT_EQ(sd.ec, pd.ec) << "double '" << text << "'";
        EXPECT_EQ(sd.used, pd.used) << "double '" << text << "'";
        EXPECT_TRUE(Same(sd.value, pd.value)) << "double '" << text << "': " << sd.value << " vs " << pd.value;
        // The same text again as float, where rounding and range differ: 3.5e38 is an ordinary
        // double but lies beyond the largest float, about 3.4028e38.
        const Parsed sf = ParseStd<float>(text), pf = ParsePortable<float>(text);
        EXPECT_EQ(sf.ec, pf.ec) << "float '" << text << "'";
        EXPECT_EQ(sf.used, pf.used) << "float '" << text << "'";
        EXPECT_TRUE(Same(sf.value, pf.value)) << "float '" << text << "': " << sf.value << " vs " << pf.value;
    }
}

template <class F>
std::string WriteStd(F v) {
    char buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back to the same
    // value. That is at most 24 characters for a double, so 64 are plenty.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

template <class F>
std::string WritePortable(F v) {
    char buffer[64];
    const auto r = engine::portable::ToChars(buffer, buffer + sizeof buffer, v);
    // A failure turns into text that no number produces, so it shows up as a mismatch in the
    // comparison instead of as an empty or partial string.
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("<error>");
}

TEST(FloatText, WritesTheShortestTextAsTheStandardLibraryDoes) {
    // The shorter of fixed and scientific notation is used, and fixed on a tie: 1200 stays "1200"
    // because "1.2e+03" is longer, but 0.0001 becomes "1e-04". The powers of ten and small
    // fractions test that choice; the extremes test the digits.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.5,
                              0.1,
                              1.0 / 3,
                              100.0,
                              1e20,
                              1e21,
                              1e22,
                              123456789.0,
                              0.0001,
                              0.00001,
                              1e-7,
                              5e-324,
                              1.7976931348623157e308,
                              2.2250738585072014e-308,
                              9007199254740993.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1234.5678,
                              1e15,
                              1e16,
                              1e17,
                              12.0,
                              120.0,
                              1200.0,
                              0.3,
                              2.5e-5};
    for (double d : doubles) EXPECT_EQ(WriteStd(d), WritePortable(d)) << d;
    const float floats[] = {0.0f,  -0.0f, 0.1f,   1.0f / 3, 16777216.0f, 3.4028235e38f, 1e-45f, 1.17549435e-38f,
                            25.5f, 1e10f, 100.0f, 0.3f,     7e-5f};
    for (float f : floats) EXPECT_EQ(WriteStd(f), WritePortable(f)) << f;
    // Compared with fixed text and not with the library's answer: a quiet NaN is written without a
    // sign or payload.
    EXPECT_EQ(WritePortable(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(FloatText, ReportsABufferTooSmall) {
    // "1234.5" takes six characters, so three cannot hold it. As with to_chars, the error then
    // comes with a pointer to the end of the buffer, not to the last character written.
    char buffer[3];
    const auto r = engine::portable::ToChars(buffer, buffer + sizeof buffer, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buffer + sizeof buffer);
}

}  // namespace
