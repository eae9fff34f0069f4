#include "game/data/gdl/gdl_text_parse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/float_text.h"

namespace Lib::Gridlo::detail {
namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    text = TrimSpace(text);
    // from_chars accepts no leading plus, so one is removed first: "+12" reads as 12, while "++12"
    // is refused by the next test.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the last character: "12a" stops after the 2 and gives none, not 12.
    // Overflow of T arrives through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only the range is narrowed; the result stays in its 64-bit alternative. 40000 passes for
// uint16_t (at most 65535) but gives none for int16_t (at most 32767).
template <class Narrow, class Wide>
std::optional<GDLValue> Checked(std::optional<Wide> wide) {
    if (!wide) return std::nullopt;
    if constexpr (!std::is_same_v<Narrow, Wide>) {
        if constexpr (std::is_signed_v<Narrow>)
            if (*wide < static_cast<Wide>(std::numeric_limits<Narrow>::min())) return std::nullopt;
        if (*wide > static_cast<Wide>(std::numeric_limits<Narrow>::max())) return std::nullopt;
    }
    return GDLValue{*wide};
}

}  // namespace

// The casts matter because isspace is undefined for a negative char, which bytes above 127 can be.
std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = TrimSpace(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

bool IsIntegerKind(GDLTypeKind kind) {
    switch (kind) {
        case GDLTypeKind::Int16:
        case GDLTypeKind::UInt16:
        case GDLTypeKind::Int32:
        case GDLTypeKind::UInt32:
        case GDLTypeKind::Int64:
        case GDLTypeKind::UInt64: return true;
        default: return false;
    }
}

// Unsigned kinds are read as uint64_t so that the upper half of UInt64 fits, and so that "-1" is
// refused by from_chars instead of wrapping.
std::optional<GDLValue> ParseInteger(std::string_view text, GDLTypeKind kind) {
    switch (kind) {
        case GDLTypeKind::Int16: return Checked<int16_t>(ParseWhole<int64_t>(text));
        case GDLTypeKind::Int32: return Checked<int32_t>(ParseWhole<int64_t>(text));
        case GDLTypeKind::Int64: return Checked<int64_t>(ParseWhole<int64_t>(text));
        case GDLTypeKind::UInt16: return Checked<uint16_t>(ParseWhole<uint64_t>(text));
        case GDLTypeKind::UInt32: return Checked<uint32_t>(ParseWhole<uint64_t>(text));
        case GDLTypeKind::UInt64: return Checked<uint64_t>(ParseWhole<uint64_t>(text));
        default: return std::nullopt;
    }
}

std::optional<double> ParseFloating(std::string_view text, GDLTypeKind kind) {
    text = TrimSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (kind == GDLTypeKind::Single) {
        const float narrow = static_cast<float>(value);
        if (!std::isfinite(narrow)) return std::nullopt;
        return static_cast<double>(narrow);
    }
    return value;
}

// Only names match, so a number as text gives none unless a member is so named. With ignoreCase,
// the first member in order wins.
std::optional<int64_t> ParseEnum(std::string_view text, const GDLType& type, bool ignoreCase) {
    text = TrimSpace(text);
    for (const GDLEnumMember& m : type.members)
        if (ignoreCase ? EqualsIgnoreCase(m.name, text) : m.name == text) return m.value;
    return std::nullopt;
}

GDLValue DefaultValue(const GDLType& type) {
    switch (type.kind) {
        case GDLTypeKind::Bool: return GDLValue{false};
        case GDLTypeKind::Int16:
        case GDLTypeKind::Int32:
        case GDLTypeKind::Int64: return GDLValue{int64_t{0}};
        case GDLTypeKind::UInt16:
        case GDLTypeKind::UInt32:
        case GDLTypeKind::UInt64: return GDLValue{uint64_t{0}};
        case GDLTypeKind::Single:
        case GDLTypeKind::Double: return GDLValue{0.0};
        case GDLTypeKind::Enum: return GDLValue{GDLEnumValue{0}};
        default: return GDLValue{};  // text, lists, unsupported: none
    }
}

// Empty items are kept: "a,,b" gives three items, and empty text gives one empty item, not an
// empty vector.
std::vector<std::string_view> SplitList(std::string_view text) {
    std::vector<std::string_view> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

}  // namespace Lib::Gridlo::detail
