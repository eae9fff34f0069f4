#pragma once
// One sheet to deserialise: its name and its resolved row type (none when the
// descriptor's TargetClass names no registered type; such a sheet is skipped).
#include <string>

namespace Lib::Gridlo {

class GDLRowType;

struct SheetSerializeDesc {
    std::string SheetName;
    const GDLRowType* TargetType = nullptr;
};

}  // namespace Lib::Gridlo
