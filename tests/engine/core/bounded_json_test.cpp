/*
 * Checks the limits on JSON text, the reasons given for refusing it, the capped file read and the
 * escaping of bytes for display. The main table sends each text through the checker and both
 * parsers: all three must agree on whether it is accepted, and the plain parser must report the
 * checker's reason word for word. Two helpers build text of an exact nesting depth, so a limit can
 * be tested on both sides.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/bounded_json.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

std::string Deep(std::size_t levels, char open = '[', char close = ']') {
    return std::string(levels, open) + std::string(levels, close);
}

// Wraps a 1 in nested objects: two levels give {"a":{"a":1}}. The loop is there because the
// opening part is five characters long, and a string's fill constructor repeats only one.
std::string DeepObjects(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += R"({"a":)";
    text += "1";
    return text + std::string(levels, '}');
}

}  // namespace

TEST(BoundedJsonTest, HostileTextIsRefusedBeforeAnyValueIsBuilt) {
    // Small enough for short texts to reach either limit alone: DeepObjects(9) is 9 * 5 + 1 + 9 =
    // 55 bytes, so it fails on depth and not on size.
    const JsonLimits small{.maxDepth = 8, .maxBytes = 64};
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // nullptr: accepted
    };
    // Ten thousand levels break both limits, and the expected reason is the size, so bytes are
    // checked before depth. 62 x's and two quotes make exactly 64 bytes, which is accepted: the
    // limit is inclusive. The raw NUL text needs its length of 6, or it would end at the NUL.
    const Case cases[] = {
        {"flat object", R"({"a":1,"b":[1,2]})", nullptr},
        {"depth at the limit", Deep(8), nullptr},
        {"arrays one level too deep", Deep(9), "nested deeper than 8 levels"},
        {"objects one level too deep", DeepObjects(9), "nested deeper than 8 levels"},
        {"ten thousand levels", Deep(10000), "is 20000 bytes"},
        {"longer than the limit", "\"" + std::string(70, 'x') + "\"", "more than the limit of 64"},
        {"bytes exactly at the limit", "\"" + std::string(62, 'x') + "\"", nullptr},
        {"unclosed", "[[1,2]", "not valid JSON at byte"},
        {"empty", "", "not valid JSON"},
        {"trailing garbage", "{} x", "not valid JSON at byte"},
        {"NaN", R"({"a":NaN})", "not valid JSON"},
        {"Infinity", R"([Infinity])", "not valid JSON"},
        {"number overflowing a double", "[1e400]", "number out of range"},
        {"negative overflow", "[-1e999]", "number out of range"},
        {"huge integer becomes a finite double", "[123456789012345678901234567890]", nullptr},
        {"bad UTF-8 in a string", "[\"a\xFF\"]", "not valid JSON"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", "not valid JSON"},
        {"lone surrogate escape", R"(["\uD800"])", "not valid JSON"},
        {"raw NUL", std::string("[\"a\0\"]", 6), "not valid JSON"},
        {"comment", "[1] // no", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // An empty string means the text was accepted; otherwise it holds the reason.
        const std::string fault = CheckJson(c.text, small);
        auto parsed = ParseJson(c.text, small);
        auto ordered = ParseOrderedJson(c.text, small);
        if (!c.fault) {
            EXPECT_EQ(fault, "") << c.what;
            EXPECT_TRUE(parsed.ok() && ordered.ok()) << c.what;
            continue;
        }
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        // Ends the test on an unexpected success, because error() is read further down.
        ASSERT_FALSE(parsed.ok()) << c.what;
        EXPECT_FALSE(ordered.ok()) << c.what;
        EXPECT_EQ(parsed.error(), fault) << c.what;
        // The reason never quotes the hostile bytes back.
        for (const char ch : parsed.error()) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << c.what;
    }
}

TEST(BoundedJsonTest, TheDefaultsTakeEveryShippedShapeAndStopDeepInputCheaply) {
    // The default depth limit is inclusive as well: 256 levels pass and 257 do not.
    EXPECT_TRUE(IsBoundedJson(Deep(256)));
    EXPECT_FALSE(IsBoundedJson(Deep(257)));
    // Far deeper than any stack would hold if it were built recursively.
    const std::string abyss = Deep(3'000'000);
    // The text is 6,000,000 bytes. A limit of 8,388,608 lets it past the size check, so depth has
    // to refuse it; under the default limits its size does.
    EXPECT_NE(CheckJson(abyss, {.maxDepth = 256, .maxBytes = 8u << 20}).find("deeper than 256"), std::string::npos);
    EXPECT_NE(CheckJson(abyss).find("more than the limit"), std::string::npos);
    auto value = ParseJson(R"({"n": 18446744073709551615, "s": "é"})");
    ASSERT_TRUE(value.ok());
    // This is 2^64 - 1, the largest uint64_t. A double would round it to 2^64, so an exact match
    // shows that the number was kept as an integer.
    EXPECT_EQ((*value)["n"].get<uint64_t>(), 18446744073709551615ull);
}

TEST(BoundedJsonTest, AFileIsReadOnlyUpToItsLimit) {
    kestrel::test::TempDir dir;
    // Seven bytes, read below with a limit of 7: a file exactly at its limit is still returned
    // whole.
    kestrel::test::WriteFile(dir / "small.json", "[1,2,3]");
    // Leading spaces are legal JSON, so nothing but the size of 100,002 bytes can be the reason
    // for refusing this file.
    kestrel::test::WriteFile(dir / "big.json", std::string(100'000, ' ') + "[]");
    auto small = ReadBoundedFile(dir / "small.json", 7);
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(*small, "[1,2,3]");
    auto big = ReadBoundedFile(dir / "big.json", 1000);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().find("more than the limit of 1000"), std::string::npos);
    EXPECT_FALSE(ReadBoundedFile(dir / "missing.json", 1000).ok());
    EXPECT_FALSE(ReadBoundedFile(dir.path(), 1000).ok()) << "a folder is not a file";
    EXPECT_FALSE(ReadBoundedFile("/dev/zero", 1000).ok()) << "an endless device is not a file";
}

TEST(BoundedJsonTest, PrintableBytesEscapesWhatATerminalWouldActOn) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Well-formed UTF-8 passes unchanged, and malformed sequences are escaped byte by byte. A
    // backslash is doubled, so input that already contains the characters \x1B cannot be mistaken
    // for an escaped control byte.
    const Case cases[] = {
        {"plain text", "plain text"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1B[2J\r\n\t", "\\x1B[2J\\x0D\\x0A\\x09"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xA6", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xA6"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"\xC3", "\\xC3"},                             // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {"back\\slash", "back\\\\slash"},
        {"\x7F", "\\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableBytes(c.in), c.out) << c.out;
    // The second argument caps the text kept; the three dots come on top of it, so the result here
    // is 13 characters long.
    EXPECT_EQ(PrintableBytes(std::string(1000, 'a'), 10), std::string(10, 'a') + "...");
}
