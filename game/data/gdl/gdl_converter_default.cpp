/*
 * Converts cell text by column kind, settling empty text before the switch so that the cases see
 * only non-empty text. List parts come back through the same entry, so they follow the same rules.
 */
#include "game/data/gdl/gdl_converter_default.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/gdl/gdl_text_parse.h"

namespace Lib::Gridlo {

GDLValue GDLConverterDefault::Convert(std::string_view value, const GDLType& type) {
    // Applies to list parts too: "1,,3" in an integer list becomes 1, 0, 3. An unsupported type
    // with empty text returns here without a warning.
    if (value.empty()) return detail::DefaultValue(type);
    switch (type.kind) {
        case GDLTypeKind::String: return GDLValue{std::string(value)};
        case GDLTypeKind::List: {
            GDLList items;
            for (const std::string_view item : detail::SplitList(value)) items.push_back(Convert(item, *type.element));
            return GDLValue{std::move(items)};
        }
        case GDLTypeKind::Bool: return GDLValue{detail::ParseBool(value).value_or(false)};
        case GDLTypeKind::Single:
        case GDLTypeKind::Double: return GDLValue{detail::ParseFloating(value, type.kind).value_or(0.0)};
        // An unknown name is stored as 0 even if no member has that value.
        case GDLTypeKind::Enum: return GDLValue{GDLEnumValue{detail::ParseEnum(value, type, false).value_or(0)}};
        case GDLTypeKind::Unsupported:
            engine::Debug::LogWarning("[GDLConverter] ConvertValue : Failed to find converter for '" + type.name + "'");
            return GDLValue{};
        default:
            if (detail::IsIntegerKind(type.kind))
                return detail::ParseInteger(value, type.kind).value_or(detail::DefaultValue(type));
            return GDLValue{};
    }
}

}  // namespace Lib::Gridlo
