#pragma once
// Loads a table asset the way every table manager does: the resource by name, its
// JSON text replaced by `overrideText` when that is not empty, then initialised with
// the default deserialiser. None (logged) when the resource is missing; an override
// that is not sheet-data JSON leaves the asset without rows.
#include <optional>
#include <string_view>

#include "game/data/gdl/gdl_asset.h"

namespace Puzzle::Data {

class TableAssetLoader {
public:
    static std::optional<Lib::Gridlo::GDLAsset> Load(std::string_view assetName, std::string_view overrideText);
};

}  // namespace Puzzle::Data
