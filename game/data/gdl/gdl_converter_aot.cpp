/*
 * Turns one cell's text into a GDLValue by switching on the column type's kind, with list columns
 * recursing into their element type. Text that does not parse becomes a fallback value with no
 * failure signal, so callers cannot tell a bad cell from one that holds the fallback.
 */
#include "game/data/gdl/gdl_converter_aot.h"

#include <string>

#include "game/data/gdl/gdl_text_parse.h"

namespace Lib::Gridlo {

GDLValue GDLConverterAOT::Convert(std::string_view value, const GDLType& type) {
    switch (type.kind) {
        case GDLTypeKind::String: return value.empty() ? GDLValue{} : GDLValue{std::string(value)};
        case GDLTypeKind::Enum: {
            const auto member = detail::ParseEnum(value, type, true);
            return member ? GDLValue{GDLEnumValue{*member}} : GDLValue{};
        }
        case GDLTypeKind::Bool: return GDLValue{detail::ParseBool(value).value_or(false)};
        case GDLTypeKind::Int16:
        case GDLTypeKind::UInt16:
        case GDLTypeKind::Int32:
        case GDLTypeKind::UInt32:
        case GDLTypeKind::Int64:
        case GDLTypeKind::UInt64: return detail::ParseInteger(value, type.kind).value_or(detail::DefaultValue(type));
        case GDLTypeKind::Single:
        case GDLTypeKind::Double: return GDLValue{detail::ParseFloating(value, type.kind).value_or(0.0)};
        case GDLTypeKind::List: {
            // Empty text stops here and gives none, not a list. Otherwise "3,5" in an integer list
            // is converted as "3", then "5".
            if (value.empty()) return GDLValue{};
            GDLList items;
            for (const std::string_view item : detail::SplitList(value)) items.push_back(Convert(item, *type.element));
            return GDLValue{std::move(items)};
        }
        case GDLTypeKind::Unsupported: return GDLValue{};
    }
    return GDLValue{};
}

}  // namespace Lib::Gridlo
