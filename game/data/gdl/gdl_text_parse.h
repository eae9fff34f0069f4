#pragma once
// Text parsing shared by the two converters: list cells split at commas, and numbers in
// the invariant forms (decimal digits, optional sign, surrounding white space; floating
// point with a point and an exponent), checked against the width of the target type.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/gdl/gdl_type.h"
#include "game/data/gdl/gdl_value.h"

namespace Lib::Gridlo::detail {

std::string_view TrimSpace(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::optional<bool> ParseBool(std::string_view text);
// Integer kinds only; none when the text is not an integer of that width.
std::optional<GDLValue> ParseInteger(std::string_view text, GDLTypeKind kind);
// Single or Double; none when the text is not a number or is out of range.
std::optional<double> ParseFloating(std::string_view text, GDLTypeKind kind);
std::optional<int64_t> ParseEnum(std::string_view text, const GDLType& type, bool ignoreCase);
bool IsIntegerKind(GDLTypeKind kind);
// The value a column of the type has when its cell is empty.
GDLValue DefaultValue(const GDLType& type);
// The items of a list cell: the text between commas, empty ones included, untrimmed.
std::vector<std::string_view> SplitList(std::string_view text);

}  // namespace Lib::Gridlo::detail
