/*
 * Fetches a table asset by name and gets its rows ready, logging what goes wrong on the way.
 */
#include "game/data/tables/table_asset_loader.h"

#include "engine/core/log.h"
#include "game/data/tables/table_rows.h"

namespace Puzzle::Data {

std::optional<Lib::Gridlo::GDLAsset> TableAssetLoader::Load(std::string_view assetName, std::string_view overrideText) {
    TableRows::Register();
    auto asset = Lib::Gridlo::GDLAsset::Load(assetName);
    if (!asset) {
        engine::Debug::LogError("[Tables] Cannot load the table asset '" + std::string(assetName) + "'");
        return std::nullopt;
    }
    if (!overrideText.empty()) {
        engine::Debug::Log("[Tables] '" + std::string(assetName) + "' uses the replacement text of the configuration");
        // Must come before Init, which reads the sheets from this text.
        asset->_cachedJsonData = std::string(overrideText);
    }
    // A failed Init is only logged: the caller still gets the asset and must cope with missing
    // rows.
    if (!asset->Init(nullptr, nullptr))
        engine::Debug::LogError("[Tables] The sheets of '" + std::string(assetName) + "' could not be read");
    return asset;
}

}  // namespace Puzzle::Data
