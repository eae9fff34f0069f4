#pragma once
// A sheet-data asset: the JSON text of several sheets plus which sheet becomes which
// row type. Loaded from content/ (`GDLAsset::Load("KestrelGDL")`), optionally given
// another JSON text, initialised once, then read:
//
//   auto asset = GDLAsset::Load("KestrelGDL");
//   if (asset && asset->Init()) {
//       std::vector<CostDOB> costs = asset->GetSheet<CostDOB>("Cost");
//       std::optional<CostDOB> first = asset->GetFromSheet<CostDOB>(0, "Cost");
//   }
//
// The resource file is a JSON object with the stored fields: "_serverURL",
// "_spreadsheetId", "_sheets" (array of {"_sheetName", "_targetClass",
// "_majorDimension": 0 | 1 | "Rows" | "Columns"}) and "_cachedJsonData" (the sheets'
// JSON text; an object or array there is taken as its text).
//
// PullData refreshes the text from the spreadsheet service: blocking when no parent
// component was given, otherwise as a routine on the parent. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "game/data/gdl/gdl_sheet.h"
#include "game/data/gdl/gdl_sheet_desc.h"
#include "game/data/gdl/i_gdl_serializer.h"

namespace Lib::Gridlo {

class GDLAsset {
public:
    GDLAsset();
    GDLAsset(GDLAsset&& other) noexcept;
    GDLAsset& operator=(GDLAsset&& other) noexcept;
    GDLAsset(const GDLAsset&) = delete;
    GDLAsset& operator=(const GDLAsset&) = delete;
    ~GDLAsset();

    // A resource under the content root (see engine::Resources); none, logged, when it
    // is missing or not an asset of this form.
    static std::optional<GDLAsset> Load(std::string_view path);
    static std::optional<GDLAsset> FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;  // the stored fields, for tools that save a pulled asset

    // Keeps both (none: a GDLSerializerDefaultLit with the default converter), then
    // deserialises _cachedJsonData.
    bool Init(engine::Component* parent = nullptr, std::shared_ptr<IGDLSerializer> serializer = nullptr);
    // Replaces the sheets with those of `data`. False, and nothing changed, for an
    // empty text, no serializer, or a text that is not a sheet-data object.
    bool DeserializeData(std::string_view data);

    bool HasCachedData() const { return _cachedData.has_value(); }
    const std::optional<GDLSheetMap>& CachedData() const { return _cachedData; }

    // Rows of a sheet in row order; empty (with a warning) when the sheet is missing.
    template <class T>
    std::vector<T> GetSheet(std::string_view sheetName) const;
    // The row at a position of the sheet; none outside the sheet.
    template <class T>
    std::optional<T> GetFromSheet(int position, std::string_view sheetName) const;
    // The row with a key; none (with a warning) when the sheet or key is missing.
    template <class T>
    std::optional<T> GetFromSheet(std::string_view key, std::string_view sheetName) const;

    using PullCallback = std::function<void(bool success)>;
    bool PullData(PullCallback onCompleted);  // PullData(false, true, onCompleted)
    bool PullDataAndCache();                  // PullData(true, false, none)
    bool PullDataCacheAndDeserialize();       // PullData(true, true, none)
    // True when the request was started (for the blocking form: when it succeeded).
    bool PullData(bool cache, bool deserialize, PullCallback onCompleted);

    // Stored fields.
    std::string _serverURL;
    std::string _spreadsheetId;
    std::vector<GDLSheetDesc> _sheets;
    std::string _cachedJsonData;

private:
    struct Life {
        GDLAsset* self;
    };
    const GDLSheet* FindSheet(std::string_view sheetName, std::string_view operation) const;
    template <class T>
    static const T* RowAs(const GDLRow& row, std::string_view sheetName, std::string_view operation);
    void OnFetchCompleted(bool cache, bool deserialize, const PullCallback& onCompleted, bool success,
                          std::string text);

    std::optional<GDLSheetMap> _cachedData;
    engine::Ref<engine::Component> _parent;
    std::shared_ptr<IGDLSerializer> _serializer;
    // Lets a fetch in flight find the asset after a move, and see that it is gone.
    std::shared_ptr<Life> life_;
};

// --- templates --------------------------------------------------------------------

template <class T>
const T* GDLAsset::RowAs(const GDLRow& row, std::string_view sheetName, std::string_view operation) {
    const T* typed = row.As<T>();
    if (!typed)
        engine::Debug::LogWarning("[GDLAsset] " + std::string(operation) + " : Rows of '" + std::string(sheetName) +
                                  "' are not of type '" + engine::ShortTypeName(typeid(T)) + "'");
    return typed;
}

template <class T>
std::vector<T> GDLAsset::GetSheet(std::string_view sheetName) const {
    std::vector<T> result;
    const GDLSheet* sheet = FindSheet(sheetName, "GetSheet");
    if (!sheet) return result;
    result.reserve(sheet->size());
    for (const GDLRow& row : sheet->Rows()) {
        const T* typed = RowAs<T>(row, sheetName, "GetSheet");
        if (!typed) return {};
        result.push_back(*typed);
    }
    return result;
}

template <class T>
std::optional<T> GDLAsset::GetFromSheet(int position, std::string_view sheetName) const {
    const GDLSheet* sheet = FindSheet(sheetName, "GetFromSheet");
    if (!sheet || position < 0 || static_cast<size_t>(position) >= sheet->size()) return std::nullopt;
    const T* typed = RowAs<T>(sheet->Rows()[static_cast<size_t>(position)], sheetName, "GetFromSheet");
    return typed ? std::optional<T>(*typed) : std::nullopt;
}

template <class T>
std::optional<T> GDLAsset::GetFromSheet(std::string_view key, std::string_view sheetName) const {
    const GDLSheet* sheet = FindSheet(sheetName, "GetFromSheet");
    if (!sheet) return std::nullopt;
    const GDLRow* row = sheet->Find(key);
    if (!row) {
        engine::Debug::LogWarning("[GDLAsset] GetFromSheet : Cannot to find '" + std::string(key) + "' in 'sheet' ...");
        return std::nullopt;
    }
    const T* typed = RowAs<T>(*row, sheetName, "GetFromSheet");
    return typed ? std::optional<T>(*typed) : std::nullopt;
}

}  // namespace Lib::Gridlo
