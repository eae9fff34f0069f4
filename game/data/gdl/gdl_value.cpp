#include "game/data/gdl/gdl_value.h"

#include <charconv>

#include "engine/core/float_text.h"
#include "game/data/gdl/gdl_type.h"

namespace Lib::Gridlo {
namespace {

template <class F>
std::string ShortestText(F value) {
    char buffer[64];
    const auto [end, ec] = engine::FloatToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string ToText(const GDLValue& value, const GDLType& type) {
    struct Visitor {
        const GDLType& type;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(uint64_t u) const { return std::to_string(u); }
        // A Single is carried as double, so it is narrowed again before printing; otherwise 0.1
        // would come out as 0.10000000149011612.
        std::string operator()(double d) const {
            return type.kind == GDLTypeKind::Single ? ShortestText(static_cast<float>(d)) : ShortestText(d);
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const GDLEnumValue& e) const {
            for (const GDLEnumMember& m : type.members)
                if (m.value == e.value) return m.name;
            // A value without a named member falls back to its number; if two members share a
            // value, the earlier name is used.
            return std::to_string(e.value);
        }
        std::string operator()(const GDLList& list) const {
            // Without an element type, items are still printed from the alternatives they hold.
            // Commas inside items are not escaped.
            static const GDLType unknown;
            const GDLType& element = type.element ? *type.element : unknown;
            std::string text;
            for (size_t i = 0; i < list.size(); ++i) {
                if (i) text += ',';
                text += ToText(list[i], element);
            }
            return text;
        }
    };
    return std::visit(Visitor{type}, value.data);
}

}  // namespace Lib::Gridlo
