/*
 * Names a dimension; a value other than Columns gives "Rows".
 */
#include "game/data/gdl/dimension.h"

namespace Lib::Gridlo {

std::string_view ToString(Dimension dimension) { return dimension == Dimension::Columns ? "Columns" : "Rows"; }

}  // namespace Lib::Gridlo
