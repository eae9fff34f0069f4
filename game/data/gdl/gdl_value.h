#pragma once
// A converted cell. Integers are carried at 64 bits and floating point as double; the
// column's GDLType says the width the value was checked against. `none` (monostate)
// is what a converter gives for "no value": the column then keeps its type's default.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Lib::Gridlo {

struct GDLType;
struct GDLValue;
using GDLList = std::vector<GDLValue>;

struct GDLEnumValue {
    int64_t value = 0;
    friend bool operator==(const GDLEnumValue&, const GDLEnumValue&) = default;
};

struct GDLValue {
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, GDLEnumValue, GDLList> data;

    bool isNone() const { return std::holds_alternative<std::monostate>(data); }
    friend bool operator==(const GDLValue&, const GDLValue&) = default;
};

// The value's text as the row key takes it: integers in decimal, booleans "True" /
// "False", floating point in shortest round-trip form, enumerations by member name,
// lists joined with ","; none gives "".
std::string ToText(const GDLValue& value, const GDLType& type);

}  // namespace Lib::Gridlo
