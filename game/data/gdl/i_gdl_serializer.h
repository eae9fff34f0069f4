#pragma once
// Turns a sheet-data JSON text into sheets of typed rows.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/gdl/gdl_sheet.h"
#include "game/data/gdl/sheet_serialize_desc.h"

namespace Lib::Gridlo {

using GDLSheetMap = std::map<std::string, GDLSheet, std::less<>>;

class IGDLSerializer {
public:
    virtual ~IGDLSerializer() = default;
    // None when the text is not a sheet-data object at all (the reason is logged).
    virtual std::optional<GDLSheetMap> Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                                   std::string_view szData) = 0;
};

}  // namespace Lib::Gridlo
