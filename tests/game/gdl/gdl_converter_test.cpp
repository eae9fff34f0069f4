/*
 * Checks how the text of one cell becomes a typed value, and how a value becomes text again.
 * Tables pair a cell text and a target type with the expected GDLValue and are run through the two
 * converters, which differ in how they treat enumerations and types they cannot convert. The last
 * tests cover ToText, which produces the text of row keys, and the type descriptions that tell a
 * converter what to aim for. A converter reports bad input through the value it returns, so the
 * log is checked along with the results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/gdl/gdl_converter_aot.h"
#include "game/data/gdl/gdl_converter_default.h"
#include "game/data/gdl/gdl_type.h"
#include "tests/game/gdl/test_rows.h"

using namespace Lib::Gridlo;
using gdltest::Side;

namespace {

GDLValue I(int64_t v) { return GDLValue{v}; }
GDLValue U(uint64_t v) { return GDLValue{v}; }
GDLValue B(bool v) { return GDLValue{v}; }
GDLValue F(double v) { return GDLValue{v}; }
GDLValue S(std::string v) { return GDLValue{std::move(v)}; }
// The member is wrapped in GDLEnumValue so that the expected value is an enumeration and not a
// plain integer with the same number.
GDLValue E(Side v) { return GDLValue{GDLEnumValue{static_cast<int64_t>(v)}}; }
GDLValue L(GDLList v) { return GDLValue{std::move(v)}; }
// A value that holds nothing. It differs from zero, false or an empty text.
const GDLValue None{};

// One conversion and its expected result, shared by the tables of both converters.
struct ConvertCase {
    const char* what;
    // Held by reference, so the description returned by GDLTypeOf has to outlive the table.
    const GDLType& type;
    const char* text;
    GDLValue expected;
};

const GDLType& Int32() { return GDLTypeOf<int>(); }

TEST(GDLConverterDefault, ConvertsCellsByTheRules) {
    // Out of range gives zero, not the nearest limit: 2147483648 is one more than an int can hold
    // and becomes 0, while -2147483648 still fits. A float is rounded to single precision first
    // and then widened, so "0.1" as float is not the same value as "0.1" as double. In a text list
    // the empty last part of "a, b," is none, but in an int list it is 0.
    const ConvertCase cases[] = {
        // empty text: the type's default
        {"empty int", Int32(), "", I(0)},
        {"empty bool", GDLTypeOf<bool>(), "", B(false)},
        {"empty float", GDLTypeOf<float>(), "", F(0)},
        {"empty text is none", GDLTypeOf<std::string>(), "", None},
        {"empty list is none", GDLTypeOf<std::vector<int>>(), "", None},
        {"empty enum", GDLTypeOf<Side>(), "", E(Side::Left)},
        // text unchanged, white space included
        {"text", GDLTypeOf<std::string>(), " a, b ", S(" a, b ")},
        // integers: decimal, sign, surrounding space; anything else gives 0
        {"int", Int32(), "120", I(120)},
        {"negative", Int32(), "-7", I(-7)},
        {"plus sign", Int32(), "+7", I(7)},
        {"spaces", Int32(), " 42 ", I(42)},
        {"letters", Int32(), "abc", I(0)},
        {"fraction", Int32(), "1.5", I(0)},
        {"trailing junk", Int32(), "12x", I(0)},
        {"int32 overflow", Int32(), "2147483648", I(0)},
        {"int32 min", Int32(), "-2147483648", I(INT32_MIN)},
        {"int16 overflow", GDLTypeOf<int16_t>(), "40000", I(0)},
        {"uint16 negative", GDLTypeOf<uint16_t>(), "-1", U(0)},
        {"uint32", GDLTypeOf<uint32_t>(), "4294967295", U(4294967295u)},
        {"int64", GDLTypeOf<int64_t>(), "-9000000000", I(-9000000000)},
        {"uint64 max", GDLTypeOf<uint64_t>(), "18446744073709551615", U(UINT64_MAX)},
        // booleans in any case
        {"True", GDLTypeOf<bool>(), "True", B(true)},
        {"false", GDLTypeOf<bool>(), "false", B(false)},
        {"TRUE", GDLTypeOf<bool>(), "TRUE", B(true)},
        {"yes is not a bool", GDLTypeOf<bool>(), "yes", B(false)},
        {"1 is not a bool", GDLTypeOf<bool>(), "1", B(false)},
        // floating point, invariant form
        {"float", GDLTypeOf<float>(), "1.5", F(1.5)},
        {"float exponent", GDLTypeOf<float>(), "1e3", F(1000)},
        {"float single precision", GDLTypeOf<float>(), "0.1", F(static_cast<double>(0.1f))},
        {"double", GDLTypeOf<double>(), "0.1", F(0.1)},
        {"comma decimal", GDLTypeOf<double>(), "1,5", F(0)},
        {"float overflow", GDLTypeOf<float>(), "1e39", F(0)},
        // enumerations by exact member name
        {"enum", GDLTypeOf<Side>(), "Right", E(Side::Right)},
        {"enum case counts", GDLTypeOf<Side>(), "right", E(Side::Left)},
        {"enum unknown", GDLTypeOf<Side>(), "Up", E(Side::Left)},
        // lists: split at every ",", no trimming, empty parts kept
        {"int list with a gap", GDLTypeOf<std::vector<int>>(), "1,,2", L({I(1), I(0), I(2)})},
        {"int list trailing comma", GDLTypeOf<std::vector<int>>(), "3,", L({I(3), I(0)})},
        {"text list keeps spaces", GDLTypeOf<std::vector<std::string>>(), "a, b,", L({S("a"), S(" b"), None})},
        {"enum list", GDLTypeOf<std::vector<Side>>(), "Middle,Left", L({E(Side::Middle), E(Side::Left)})},
        {"single part", GDLTypeOf<std::vector<int>>(), "9", L({I(9)})},
    };
    GDLConverterDefault converter;
    // Covers the whole table, so unreadable cells such as "abc" or "12x" must give their default
    // without a warning.
    engine::LogCapture log;
    for (const ConvertCase& c : cases) EXPECT_EQ(converter.Convert(c.text, c.type), c.expected) << c.what;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "only types without a conversion warn";
}

TEST(GDLConverterDefault, TypeWithoutConversionWarnsAndGivesDefault) {
    GDLConverterDefault converter;
    engine::LogCapture log;
    // Point has no conversion, so the result is none. The warning names the type, which is what
    // leads a reader to the column at fault.
    EXPECT_EQ(converter.Convert("1,2", GDLTypeOf<gdltest::Point>()), None);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "[GDLConverter] ConvertValue : Failed to find converter for 'Point'"));
    EXPECT_EQ(converter.Convert("A", GDLTypeOf<gdltest::Unnamed>()), None);
    EXPECT_TRUE(log.Contains("[GDLConverter] ConvertValue : Failed to find converter for 'Unnamed'"));
    // Clears the two warnings above; otherwise the count of zero below could not hold.
    log.Clear();
    // The same type as before, but with an empty text: none comes back without a search for a
    // converter, so a blank column stays quiet.
    EXPECT_EQ(converter.Convert("", GDLTypeOf<gdltest::Point>()), None);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "an empty cell never needs a converter";
}

TEST(GDLConverterAOT, ParsesExplicitlyAndNeverWarns) {
    // The main differences from the default converter are in the enumerations: member names match
    // in any case, and an unknown or empty name gives none instead of the first member. In
    // "left,RIGHT,up" only the last part becomes none; the list keeps its length of three.
    const ConvertCase cases[] = {
        {"enum ignores case", GDLTypeOf<Side>(), "right", E(Side::Right)},
        {"enum upper case", GDLTypeOf<Side>(), "MIDDLE", E(Side::Middle)},
        {"enum unknown is none", GDLTypeOf<Side>(), "Up", None},
        {"enum empty is none", GDLTypeOf<Side>(), "", None},
        {"bool", GDLTypeOf<bool>(), "tRuE", B(true)},
        {"bool junk", GDLTypeOf<bool>(), "maybe", B(false)},
        {"int16", GDLTypeOf<int16_t>(), "-300", I(-300)},
        {"int16 overflow", GDLTypeOf<int16_t>(), "40000", I(0)},
        {"uint16", GDLTypeOf<uint16_t>(), "65535", U(65535)},
        {"int32 junk", Int32(), "abc", I(0)},
        {"int32 empty", Int32(), "", I(0)},
        {"uint64", GDLTypeOf<uint64_t>(), "18446744073709551615", U(UINT64_MAX)},
        {"float", GDLTypeOf<float>(), "2.25", F(2.25)},
        {"double junk", GDLTypeOf<double>(), "x", F(0)},
        {"text", GDLTypeOf<std::string>(), "abc", S("abc")},
        {"list", GDLTypeOf<std::vector<int>>(), "1,,2", L({I(1), I(0), I(2)})},
        {"enum list ignores case", GDLTypeOf<std::vector<Side>>(), "left,RIGHT,up",
         L({E(Side::Left), E(Side::Right), None})},
        {"unsupported is none", GDLTypeOf<gdltest::Point>(), "1,2", None},
    };
    GDLConverterAOT converter;
    engine::LogCapture log;
    for (const ConvertCase& c : cases) EXPECT_EQ(converter.Convert(c.text, c.type), c.expected) << c.what;
    // Stricter than the check for the default converter: no line of any level may be logged, not
    // even for the unsupported Point.
    EXPECT_TRUE(log.lines().empty());
}

TEST(GDLValueText, KeysReadAsTheValuesText) {
    // The type is passed along with the value because the value alone does not settle the text. An
    // enumeration is stored as a number and needs its type to find the name "Middle".
    EXPECT_EQ(ToText(B(true), GDLTypeOf<bool>()), "True");
    EXPECT_EQ(ToText(B(false), GDLTypeOf<bool>()), "False");
    EXPECT_EQ(ToText(I(-12), Int32()), "-12");
    // The stored double is the widened 0.1f, which printed as a double would show its rounding
    // error (0.10000000149...). Knowing that the type is float, ToText gives the short "0.1".
    EXPECT_EQ(ToText(F(static_cast<double>(0.1f)), GDLTypeOf<float>()), "0.1");
    // A whole number is written without a decimal point, so a key reads "3" and not "3.0".
    EXPECT_EQ(ToText(F(3), GDLTypeOf<double>()), "3");
    EXPECT_EQ(ToText(E(Side::Middle), GDLTypeOf<Side>()), "Middle");
    EXPECT_EQ(ToText(L({I(1), I(0), I(2)}), GDLTypeOf<std::vector<int>>()), "1,0,2");
    EXPECT_EQ(ToText(None, GDLTypeOf<std::string>()), "");
}

TEST(GDLTypeOf, NamesTheTypesItDescribes) {
    EXPECT_EQ(GDLTypeOf<int>().kind, GDLTypeKind::Int32);
    // Descriptions go by the width of the C++ type; this holds where long has 64 bits, as on
    // 64-bit Linux.
    EXPECT_EQ(GDLTypeOf<long>().kind, GDLTypeKind::Int64);
    EXPECT_EQ(GDLTypeOf<unsigned short>().kind, GDLTypeKind::UInt16);
    // The name of a list type is built from the name of its element.
    EXPECT_EQ(GDLTypeOf<std::vector<Side>>().name, "List<Side>");
    EXPECT_EQ(GDLTypeOf<Side>().kind, GDLTypeKind::Enum);
    // This kind is what makes a converter fall through to none for such a column.
    EXPECT_EQ(GDLTypeOf<gdltest::Unnamed>().kind, GDLTypeKind::Unsupported);
}

}  // namespace
