#pragma once
// How much sheet data the game takes, from the content folder or from the sheet
// service: rows of flat cells, so a few levels deep; the shipped tables are a few tens
// of KB.
#include "engine/core/bounded_json.h"

namespace Lib::Gridlo {

inline constexpr engine::JsonLimits kSheetLimits{.maxDepth = 16, .maxBytes = 4u << 20};

}  // namespace Lib::Gridlo
