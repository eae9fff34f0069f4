#include "game/data/gdl/gdl_type.h"

#include <array>

namespace Lib::Gridlo::detail {

const GDLType& BuiltinType(GDLTypeKind kind) {
    static const std::array<GDLType, 10> types = {
        GDLType{GDLTypeKind::Bool, "Boolean", nullptr, {}},  GDLType{GDLTypeKind::Int16, "Int16", nullptr, {}},
        GDLType{GDLTypeKind::UInt16, "UInt16", nullptr, {}}, GDLType{GDLTypeKind::Int32, "Int32", nullptr, {}},
        GDLType{GDLTypeKind::UInt32, "UInt32", nullptr, {}}, GDLType{GDLTypeKind::Int64, "Int64", nullptr, {}},
        GDLType{GDLTypeKind::UInt64, "UInt64", nullptr, {}}, GDLType{GDLTypeKind::Single, "Single", nullptr, {}},
        GDLType{GDLTypeKind::Double, "Double", nullptr, {}}, GDLType{GDLTypeKind::String, "String", nullptr, {}},
    };
    for (const GDLType& type : types)
        if (type.kind == kind) return type;
    static const GDLType unsupported{GDLTypeKind::Unsupported, "Unsupported", nullptr, {}};
    return unsupported;
}

// The element is linked by address, not copied, so it must outlive the list type.
GDLType MakeListType(const GDLType& element) {
    return GDLType{GDLTypeKind::List, "List<" + element.name + ">", &element, {}};
}

}  // namespace Lib::Gridlo::detail
