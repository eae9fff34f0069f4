/*
 * Keeps rows and keys in parallel vectors, with a map from key to position.
 */
#include "game/data/gdl/gdl_sheet.h"

namespace Lib::Gridlo {

bool GDLSheet::Add(std::string key, GDLRow row) {
    if (index_.count(key)) return false;
    index_.emplace(key, rows_.size());
    keys_.push_back(std::move(key));
    rows_.push_back(std::move(row));
    return true;
}

// The pointer lasts only until the next Add, which may reallocate the rows.
const GDLRow* GDLSheet::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &rows_[it->second];
}

}  // namespace Lib::Gridlo
