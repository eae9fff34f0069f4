#pragma once
// How the spreadsheet service reads a sheet (only used in fetch requests).
#include <string_view>

namespace Lib::Gridlo {

enum class Dimension : int { Rows = 0, Columns = 1 };

// "Rows" or "Columns".
std::string_view ToString(Dimension dimension);

}  // namespace Lib::Gridlo
