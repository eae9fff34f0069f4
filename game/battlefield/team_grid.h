#pragma once
// One team's living units binned into square cells on the ground, for the other team's
// nearest-enemy searches: a unit looks at the cells around it, ring by ring, and stops
// once every cell left lies farther than the nearest enemy found.
//
// A team list's grid is laid out once a frame, at its first search (one pass over the
// team, fitted to where it stands), and kept current between searches: every unit tells
// the grids that hold it when its transform moves, and the next search rebins it. So a
// search sees the positions of that moment, as a walk over the whole list would; the
// answer is the same one, ties included (the first in list order).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/battlefield/unit.h"

namespace Puzzle {

class TeamGrid {
public:
    // The grid of `list` in the running engine (a few lists have one at a time).
    static TeamGrid& Of(const UnitList& list);

    // The living unit of `list` with the smallest squared distance to `here` (first in
    // list order on ties); none when no unit of the list lives.
    Unit* Nearest(const UnitList& list, const engine::Vector3& here);

    // A unit of this grid moved (its place, given when it was binned, says where).
    void Moved(uint32_t slot);
    uint32_t build() const { return build_; }
    // Lays the grid out again at its next search.
    void Invalidate() { frame_ = -1; }

private:
    struct Slot {
        const Unit* unit = nullptr;  // none: destroyed, dead or not found when laid out
        engine::Vector3 at{0};       // the position it was binned at (current after Flush)
        int32_t cell = -1;
        int32_t prev = -1;
        int32_t next = -1;
        bool queued = false;
    };
    void Layout(const UnitList& list, const engine::ObjectTable& table);
    bool SameIds(const UnitList& list) const;
    void Flush();
    void Bin(uint32_t slot);
    void Unbin(uint32_t slot);
    int32_t CellOf(const engine::Vector3& p) const;
    // The squared distance from (x, z) to the nearest cell outside the block of
    // `ring` around (cx, cz); infinite when the block covers the grid.
    float BeyondRing(float x, float z, int cx, int cz, int ring) const;

    const UnitList* list_ = nullptr;
    const engine::ObjectTable* table_ = nullptr;
    std::vector<engine::ObjectId> ids_;  // the list's entries at the layout
    int64_t frame_ = -1;
    uint64_t releases_ = 0;
    uint32_t build_ = 0;  // changes with every layout: places of older ones are void
    std::vector<Slot> slots_;
    std::vector<int32_t> heads_;  // first slot of each cell, row by row
    std::vector<uint32_t> moved_;
    float x0_ = 0, z0_ = 0, cellSize_ = 1;
    int width_ = 0, depth_ = 0;
    // Where the binned units stand, at least the cells' square: the outer cells hold
    // those that walked out of it since the layout.
    float loX_ = 0, loZ_ = 0, hiX_ = 0, hiZ_ = 0;
    int64_t lastUsed_ = -1;

    friend class TeamGrids;
};

}  // namespace Puzzle
