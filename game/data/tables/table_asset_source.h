#pragma once
// The designers' form of a table asset: a folder "<content>/sheets/<Asset>/" with
// "asset.json" (the asset's stored fields: "_serverURL", "_spreadsheetId",
// "_sheets") and one "<Sheet>.csv" per described sheet. The shipped asset
// "<content>/<Asset>.json" is built from it: the same fields plus "_cachedJsonData",
// an object of sheet name -> array of rows (column header -> cell text).
//
//   auto report = TableAssetSource::BuildAll(root, /*write=*/false);  // what is stale
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace Puzzle::Data {

class TableAssetSource {
public:
    static constexpr const char* SHEETS_FOLDER = "sheets";
    static constexpr const char* MANIFEST = "asset.json";

    struct BuildReport {
        std::vector<std::string> written;  // assets whose file was (re)written
        std::vector<std::string> stale;    // assets whose file differs from its sheets
        std::vector<std::string> errors;   // sheets that could not be built
        bool ok() const { return errors.empty(); }
    };

    // The assets that have a source folder, by name.
    static std::vector<std::string> AssetNames(const std::filesystem::path& contentRoot);
    // A name of letters, digits, "_" and "-" only: it becomes a file name.
    static bool IsValidName(std::string_view name);

    static engine::Result<nlohmann::ordered_json> ReadManifest(const std::filesystem::path& contentRoot,
                                                               std::string_view name);
    // The asset built from its source folder.
    static engine::Result<nlohmann::ordered_json> Build(const std::filesystem::path& contentRoot,
                                                        std::string_view name);
    // The text of a built asset: one line per row, so that a changed cell shows as a
    // changed line.
    static std::string Format(const nlohmann::ordered_json& asset);
    // Builds every asset; with `write` changed files are replaced, otherwise they are
    // only reported as stale.
    static BuildReport BuildAll(const std::filesystem::path& contentRoot, bool write);

    // Replaces the CSV sheets of an asset with the sheets of a sheet-data JSON text
    // (a pulled one): every described sheet must be in it. Columns keep the order of
    // their first appearance. Then rebuilds "<content>/<Asset>.json". Nothing is
    // written when any sheet is missing or malformed.
    static engine::Result<bool> WriteSheets(const std::filesystem::path& contentRoot, std::string_view name,
                                            std::string_view sheetJson);

    // Writes a file through a temporary beside it, so that a reader never sees half.
    static engine::Result<bool> WriteFileAtomic(const std::filesystem::path& file, const std::string& text);
};

}  // namespace Puzzle::Data
