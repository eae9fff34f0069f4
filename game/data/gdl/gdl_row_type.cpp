/*
 * Finds the column whose value becomes a row's key, by comparing its two letters without regard to
 * case.
 */
#include "game/data/gdl/gdl_row_type.h"

#include <cctype>

namespace Lib::Gridlo {

const GDLColumn* GDLRowType::IdColumn() const {
    // The casts matter: std::tolower is undefined for negative char values.
    for (const GDLColumn& column : columns_)
        if (column.name.size() == 2 && std::tolower(static_cast<unsigned char>(column.name[0])) == 'i' &&
            std::tolower(static_cast<unsigned char>(column.name[1])) == 'd')
            return &column;
    return nullptr;
}

}  // namespace Lib::Gridlo
