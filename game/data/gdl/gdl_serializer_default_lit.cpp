/*
 * Parses the sheets' JSON text and builds a keyed sheet of typed rows for each described sheet.
 * Each cell goes from JSON to text, through the converter to a GDLValue, and then through the
 * column's setter into the row object. Unusable text as a whole gives none, while a bad sheet, row
 * or cell costs only itself.
 */
#include "game/data/gdl/gdl_serializer_default_lit.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/data/gdl/gdl_converter_default.h"
#include "game/data/gdl/gdl_row_type.h"
#include "game/data/gdl/gdl_sheet_limits.h"

namespace Lib::Gridlo {
namespace {

using OrderedJson = nlohmann::ordered_json;
constexpr const char* kTag = "[GDLSerializerDefaultLit] Deserialize : ";

// A cell's text: strings as they are, numbers (and booleans) in their JSON text form,
// null as empty. None for nested arrays and objects.
std::optional<std::string> CellText(const OrderedJson& cell) {
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_null()) return std::string();
    // Number text follows the JSON value's type: 3 gives "3", but 3.0 gives "3.0".
    if (cell.is_number() || cell.is_boolean()) return cell.dump();
    return std::nullopt;
}

}  // namespace

GDLSerializerDefaultLit::GDLSerializerDefaultLit(std::shared_ptr<IGDLConverter> converter)
    : converter_(std::move(converter)) {
    // Deserialize uses converter_ unchecked, so it must be set from here on.
    if (!converter_) {
        engine::Debug::Log("[GDLSerializerDefaultLit] Creating default converter 'GDLConverterDefault' ...");
        converter_ = std::make_shared<GDLConverterDefault>();
    }
}

std::optional<GDLSheetMap> GDLSerializerDefaultLit::Deserialize(const std::vector<SheetSerializeDesc>& sheetDesc,
                                                                std::string_view szData) {
    auto parsed = engine::ParseOrderedJson(szData, kSheetLimits);
    if (!parsed) {
        engine::Debug::LogError(std::string(kTag) + "Invalid JSON: the data " + parsed.error());
        return std::nullopt;
    }
    OrderedJson root = std::move(parsed).value();
    if (!root.is_object()) {
        engine::Debug::LogError(std::string(kTag) + "The data is not an object of sheets");
        return std::nullopt;
    }

    GDLSheetMap result;
    for (const auto& [sheetName, rows] : root.items()) {
        const auto desc =
            std::find_if(sheetDesc.begin(), sheetDesc.end(),
                         [&name = sheetName](const SheetSerializeDesc& d) { return d.SheetName == name; });
        // Sheets without a descriptor or a resolved row type are passed over silently and stay
        // absent from the result.
        if (desc == sheetDesc.end() || !desc->TargetType) continue;
        // The entry is made before the array check, so a malformed sheet is present but empty.
        GDLSheet& sheet = result[sheetName];
        if (!rows.is_array()) {
            engine::Debug::LogWarning(std::string(kTag) + "Sheet '" + sheetName + "' is not an array of rows");
            continue;
        }
        const GDLRowType& type = *desc->TargetType;
        const GDLColumn* idColumn = type.IdColumn();
        for (size_t i = 0; i < rows.size(); ++i) {
            const OrderedJson& cells = rows[i];
            if (!cells.is_object()) {
                engine::Debug::LogWarning(std::string(kTag) + "Row " + std::to_string(i) + " of sheet '" + sheetName +
                                          "' is not an object");
                continue;
            }
            // Column setters cast this untyped object back to its struct, so the factory and the
            // columns must come from the same entry.
            GDLRow row{type.Create(), type.Type(), &type};
            std::string key;
            for (const GDLColumn& column : type.Columns()) {
                const auto cell = cells.find(column.name);
                // A missing cell leaves the member at the struct's own initialiser, whereas a
                // present one always overwrites it: with "int Lv = 1", no cell keeps 1 and ""
                // gives 0 under the default converter.
                if (cell == cells.end()) continue;
                const std::optional<std::string> text = CellText(*cell);
                if (!text) {
                    engine::Debug::LogWarning(std::string(kTag) + "Cell '" + column.name + "' of row " +
                                              std::to_string(i) + " in sheet '" + sheetName +
                                              "' is neither text nor a number");
                    continue;
                }
                const GDLValue value = converter_->Convert(*text, *column.type);
                column.set(row.object.get(), value);
                // The key comes from the converted value, not the raw text, so cells that convert
                // alike share a key.
                if (&column == idColumn) key = ToText(value, *column.type);
            }
            // Without a usable id, the key is the position in the JSON array, which also counts
            // skipped rows. It can clash with a real id: if row 0 has id "2", row 2 without an id
            // is a duplicate.
            if (key.empty()) key = std::to_string(i);
            if (!sheet.Add(key, std::move(row)))
                engine::Debug::LogError(
                    fmt::format("{}Duplicate key '{}' in sheet '{}': row {} skipped", kTag, key, sheetName, i));
        }
    }
    return result;
}

}  // namespace Lib::Gridlo
