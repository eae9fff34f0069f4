#pragma once
// Turns one cell's text into a value of a column's type.
#include <string_view>

#include "game/data/gdl/gdl_type.h"
#include "game/data/gdl/gdl_value.h"

namespace Lib::Gridlo {

class IGDLConverter {
public:
    virtual ~IGDLConverter() = default;
    virtual GDLValue Convert(std::string_view value, const GDLType& type) = 0;
};

}  // namespace Lib::Gridlo
