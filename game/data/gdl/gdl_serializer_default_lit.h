#pragma once
// The default deserialiser. The text is one JSON object: member = sheet name, value =
// array of rows; a row is an object of column header -> cell (string or number, a
// number read in its JSON text form). Per row: a new object of the sheet's row type;
// each column with a cell of exactly its name gets the converted cell; the row key is
// the text of the converted "id" column (any letter case) when the row has that cell,
// otherwise the row's position. Sheets without a descriptor and unknown cells are
// skipped; a repeated key is logged and the later row dropped.
#include <memory>

#include "game/data/gdl/i_gdl_converter.h"
#include "game/data/gdl/i_gdl_serializer.h"

namespace Lib::Gridlo {

class GDLSerializerDefaultLit final : public IGDLSerializer {
public:
    // No converter: logs that it creates the default one and uses GDLConverterDefault.
    explicit GDLSerializerDefaultLit(std::shared_ptr<IGDLConverter> converter = nullptr);

    std::optional<GDLSheetMap> Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                           std::string_view szData) override;

private:
    std::shared_ptr<IGDLConverter> converter_;
};

}  // namespace Lib::Gridlo
