#pragma once
// The look-up every table shares: the first row whose Lv equals the level, in sheet
// order. No clamping to the last row and no interpolation.
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "game/data/records/data_manager.h"

namespace Puzzle::Data {

template <class Row>
std::optional<Row> FindByLevel(const std::vector<Row>& rows, int level) {
    for (const Row& row : rows)
        if (row.Lv == level) return row;
    return std::nullopt;
}

// The table level of the level being played: UserData.CurrentLevel + 1.
inline int CurrentLevelNumber() {
    const int index = DataManager::Instance().UserData.CurrentLevel();
    return index == INT_MAX ? INT_MAX : index + 1;  // INT_MAX matches no row either way
}

// Gems of an earn range: uniform in [min, maxExclusive) from the shared generator;
// an empty range (equal bounds, or reversed by a data error) gives min.
inline int64_t DrawEarning(int min, int maxExclusive) {
    return maxExclusive <= min ? min : engine::Random::Range(min, maxExclusive);
}

}  // namespace Puzzle::Data
