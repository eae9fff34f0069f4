#include "game/battlefield/team_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace Puzzle {

namespace {
constexpr int kMaxCellsAcross = 64;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

// The grids of the running engine: one per team list searched, the least recently
// searched one laid out anew for a list that has none.
class TeamGrids final : public engine::EngineService {
public:
    std::array<TeamGrid, 4> grids;
};

TeamGrid& TeamGrid::Of(const UnitList& list) {
    auto& all = engine::Engine::Current().Service<TeamGrids>().grids;
    TeamGrid* oldest = &all[0];
    for (TeamGrid& grid : all) {
        if (grid.list_ == &list) return grid;
        if (grid.lastUsed_ < oldest->lastUsed_) oldest = &grid;
    }
    oldest->list_ = &list;
    oldest->frame_ = -1;  // laid out at its first search
    return *oldest;
}

void TeamGrid::Moved(uint32_t slot) {
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    if (s.queued || !s.unit) return;
    s.queued = true;
    moved_.push_back(slot);
}

int32_t TeamGrid::CellOf(const engine::Vector3& p) const {
    const auto clampTo = [](float v, int cells) {
        const float c = std::floor(v);
        return c < 0 ? 0 : c >= static_cast<float>(cells) ? cells - 1 : static_cast<int>(c);
    };
    // NaN falls to the first cell: it is never the nearest, wherever it is kept.
    const int x = clampTo((p.x - x0_) / cellSize_, width_);
    const int z = clampTo((p.z - z0_) / cellSize_, depth_);
    return z * width_ + x;
}

void TeamGrid::Bin(uint32_t slot) {
    Slot& s = slots_[slot];
    s.cell = CellOf(s.at);
    s.prev = -1;
    s.next = heads_[static_cast<size_t>(s.cell)];
    if (s.next >= 0) slots_[static_cast<size_t>(s.next)].prev = static_cast<int32_t>(slot);
    heads_[static_cast<size_t>(s.cell)] = static_cast<int32_t>(slot);
    loX_ = std::min(loX_, s.at.x), hiX_ = std::max(hiX_, s.at.x);
    loZ_ = std::min(loZ_, s.at.z), hiZ_ = std::max(hiZ_, s.at.z);
}

void TeamGrid::Unbin(uint32_t slot) {
    Slot& s = slots_[slot];
    if (s.cell < 0) return;
    if (s.prev >= 0) slots_[static_cast<size_t>(s.prev)].next = s.next;
    else heads_[static_cast<size_t>(s.cell)] = s.next;
    if (s.next >= 0) slots_[static_cast<size_t>(s.next)].prev = s.prev;
    s.cell = s.prev = s.next = -1;
}

void TeamGrid::Layout(const UnitList& list, const engine::ObjectTable& table) {
    ++build_;
    list_ = &list;
    table_ = &table;
    frame_ = engine::Time::frameCount();
    releases_ = table.releaseCount();
    moved_.clear();
    slots_.assign(list.size(), Slot{});
    ids_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) ids_[i] = list[i].id();
    // Reading each position lets the transform tell of its next move (TransformListener).
    float loX = kInfinity, loZ = kInfinity, hiX = -kInfinity, hiZ = -kInfinity;
    int living = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Unit* unit = static_cast<const Unit*>(table.Find(list[i].id()));
        // A unit named again later in the list is found at its first entry (ties go to
        // the first in list order), and only that entry hears of its moves.
        if (!unit || !unit->IsAlive() || !unit->Place(*this, static_cast<uint32_t>(i))) continue;
        Slot& s = slots_[i];
        s.unit = unit;
        s.at = unit->transform().position();
        loX = std::min(loX, s.at.x), hiX = std::max(hiX, s.at.x);
        loZ = std::min(loZ, s.at.z), hiZ = std::max(hiZ, s.at.z);
        ++living;
    }
    // About one unit a cell over the team's box.
    const float spanX = living ? hiX - loX : 0, spanZ = living ? hiZ - loZ : 0;
    float size = std::sqrt(std::max(spanX * spanZ, 1e-6f) / static_cast<float>(std::max(living, 1)));
    size = std::max({size, 0.5f, spanX / (kMaxCellsAcross - 1), spanZ / (kMaxCellsAcross - 1)});
    if (!std::isfinite(size)) size = 1;
    cellSize_ = size;
    x0_ = living && std::isfinite(loX) ? loX : 0;
    z0_ = living && std::isfinite(loZ) ? loZ : 0;
    width_ = std::clamp(static_cast<int>(spanX / size) + 1, 1, kMaxCellsAcross);
    depth_ = std::clamp(static_cast<int>(spanZ / size) + 1, 1, kMaxCellsAcross);
    if (!std::isfinite(spanX) || !std::isfinite(spanZ)) width_ = depth_ = 1;
    heads_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), -1);
    loX_ = x0_, loZ_ = z0_;
    hiX_ = x0_ + static_cast<float>(width_) * cellSize_, hiZ_ = z0_ + static_cast<float>(depth_) * cellSize_;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].unit) Bin(static_cast<uint32_t>(i));
}

void TeamGrid::Flush() {
    for (const uint32_t slot : moved_) {
        Slot& s = slots_[slot];
        s.queued = false;
        if (!s.unit) continue;
        Unbin(slot);
        s.at = s.unit->transform().position();
        Bin(slot);
    }
    moved_.clear();
}

float TeamGrid::BeyondRing(float x, float z, int cx, int cz, int ring) const {
    // The cells outside the block lie in four strips (left, right, below, above); each
    // strip's box reaches to where the binned units stand.
    const auto sq = [](float v) { return v * v; };
    const auto gap = [](float v, float lo, float hi) { return v < lo ? lo - v : v > hi ? v - hi : 0.0f; };
    const float dxAll = gap(x, loX_, hiX_), dzAll = gap(z, loZ_, hiZ_);
    float best = kInfinity;
    if (cx - ring - 1 >= 0) {
        const float edge = x0_ + static_cast<float>(cx - ring) * cellSize_;
        best = std::min(best, sq(gap(x, loX_, edge)) + sq(dzAll));
    }
    if (cx + ring + 1 <= width_ - 1) {
        const float edge = x0_ + static_cast<float>(cx + ring + 1) * cellSize_;
        best = std::min(best, sq(gap(x, edge, hiX_)) + sq(dzAll));
    }
    if (cz - ring - 1 >= 0) {
        const float edge = z0_ + static_cast<float>(cz - ring) * cellSize_;
        best = std::min(best, sq(dxAll) + sq(gap(z, loZ_, edge)));
    }
    if (cz + ring + 1 <= depth_ - 1) {
        const float edge = z0_ + static_cast<float>(cz + ring + 1) * cellSize_;
        best = std::min(best, sq(dxAll) + sq(gap(z, edge, hiZ_)));
    }
    return best;
}

bool TeamGrid::SameIds(const UnitList& list) const {
    if (list.size() != ids_.size()) return false;
    // Without branches, so the comparison runs many ids at a time.
    engine::ObjectId differ = 0;
    for (size_t i = 0; i < list.size(); ++i) differ |= list[i].id() ^ ids_[i];
    return differ == 0;
}

Unit* TeamGrid::Nearest(const UnitList& list, const engine::Vector3& here) {
    const engine::ObjectTable* table = engine::ObjectTable::CurrentOrNull();
    if (list.empty() || !table) return nullptr;
    // The pass: once a frame, and again whenever the list (any entry of it) or the object
    // table changed.
    if (list_ != &list || table_ != table || frame_ != engine::Time::frameCount() ||
        releases_ != table->releaseCount() || !SameIds(list))
        Layout(list, *table);
    lastUsed_ = frame_;
    Flush();

    const int32_t cell = CellOf(here);
    const int cx = cell % width_, cz = cell / width_;
    const Slot* nearest = nullptr;
    float best = 0;
    const auto visit = [&](int x, int z) {
        for (int32_t i = heads_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; i >= 0;
             i = slots_[static_cast<size_t>(i)].next) {
            const Slot& s = slots_[static_cast<size_t>(i)];
            if (!s.unit->IsAlive()) continue;
            const float d = engine::math::SqrDistance(here, s.at);
            // Smallest distance; on a tie the first in list order, as a walk over the list finds.
            if (!nearest || d < best || (d == best && &s < nearest)) {
                nearest = &s;
                best = d;
            }
        }
    };
    for (int ring = 0;; ++ring) {
        if (ring == 0) {
            visit(cx, cz);
        } else {
            for (int x = std::max(cx - ring, 0); x <= std::min(cx + ring, width_ - 1); ++x) {
                if (cz - ring >= 0) visit(x, cz - ring);
                if (cz + ring < depth_) visit(x, cz + ring);
            }
            for (int z = std::max(cz - ring + 1, 0); z <= std::min(cz + ring - 1, depth_ - 1); ++z) {
                if (cx - ring >= 0) visit(cx - ring, z);
                if (cx + ring < width_) visit(cx + ring, z);
            }
        }
        const float beyond = BeyondRing(here.x, here.z, cx, cz, ring);
        if (beyond == kInfinity) break;  // every cell seen
        // Height only adds to a distance; the margin covers the rounding of cell edges.
        if (nearest && beyond * (1 - 1e-4f) > best + 1e-6f * (1 + cellSize_ * cellSize_)) break;
    }
    return nearest ? const_cast<Unit*>(nearest->unit) : nullptr;
}

}  // namespace Puzzle
