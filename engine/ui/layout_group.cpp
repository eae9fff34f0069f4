/*
 * Lays out child rects in three stages: collect the active children, work out each one's offset
 * and the size of the whole block, then write anchors, size and position. Offsets are measured
 * downwards from the block's top-left corner and turned into upward rect coordinates at the end.
 * ApplyAll works from the leaves up, so a nested group that resizes itself is finished before the
 * group around it measures it.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/component_query.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {
namespace {

// Fractions of the free space left of / above the block.
Vector2 AlignmentFactor(TextAnchor a) {
    // Relies on the anchors being numbered row by row, three to a row: value 5 is column 2, row 1,
    // giving factors 1 and 0.5.
    const int i = static_cast<int>(a);
    const int column = i % 3, row = i / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

}  // namespace

void LayoutGroup::Apply() {
    RectTransform* self = RectTransform::Of(gameObject());
    // Kept between calls: the canvas update applies every group every frame.
    std::vector<RectTransform*>& items = items_;
    // The pointers are collected afresh on each call; only the vector's storage is worth keeping.
    items.clear();
    for (Transform* child : transform().children()) {
        GameObject* go = child->gameObject();
        if (!go->alive() || !go->activeSelf()) continue;
        if (RectTransform* rt = go->GetComponent<RectTransform>()) items.push_back(rt);
    }

    // Positions of each child's top-left corner from the group's top-left, and the block size.
    std::vector<Vector2>& at = at_;
    std::vector<Vector2>& sizes = sizes_;
    at.assign(items.size(), Vector2(0));
    sizes.assign(items.size(), Vector2(0));
    Vector2 block{0, 0};
    const float innerWidth = self->size().x - padding.left - padding.right;
    if (kind == LayoutKind::Grid) {
        int columns = constraintCount;
        // n cells need n - 1 gaps, so one gap is added to the width before dividing: (320 + 10) /
        // (100 + 10) gives 3 columns. A group narrower than one cell still gets a column.
        if (columns <= 0)
            columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / (cellSize.x + spacing.x))));
        const int n = static_cast<int>(items.size());
        // Rounds up: 7 items in 3 columns take 3 rows.
        const int rows = (n + columns - 1) / columns;
        const int usedColumns = std::min(n, columns);
        for (int i = 0; i < n; ++i) {
            sizes[i] = cellSize;
            const int column = i % columns, row = i / columns;
            at[i] = {static_cast<float>(column) * (cellSize.x + spacing.x),
                     static_cast<float>(row) * (cellSize.y + spacing.y)};
        }
        if (n > 0)
            block = {static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    } else {
        const int axis = kind == LayoutKind::Horizontal ? 0 : 1;
        float cursor = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            sizes[i] = items[i]->size();
            at[i][axis] = cursor;
            cursor += sizes[i][axis] + spacing[axis];
            block[1 - axis] = std::max(block[1 - axis], sizes[i][1 - axis]);
        }
        // The cursor has also stepped over a gap after the last child, which is not part of the
        // block.
        block[axis] = items.empty() ? 0 : cursor - spacing[axis];
    }

    if (fitContent) {
        if (kind == LayoutKind::Horizontal)
            self->SetSizeWithCurrentAnchors(RectAxis::Horizontal, block.x + padding.left + padding.right);
        else self->SetSizeWithCurrentAnchors(RectAxis::Vertical, block.y + padding.top + padding.bottom);
    }

    // Read again because fitContent may just have changed the size. A block larger than the space
    // starts at the padding instead of shifting out past it.
    const Vector2 inner{self->size().x - padding.left - padding.right, self->size().y - padding.top - padding.bottom};
    const Vector2 factor = AlignmentFactor(childAlignment);
    const Vector2 origin{padding.left + std::max(0.0f, inner.x - block.x) * factor.x,
                         padding.top + std::max(0.0f, inner.y - block.y) * factor.y};
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform* rt = items[i];
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(sizes[i]);
        const Vector2 corner = origin + at[i];
        const Vector2 pivot = rt->pivot();
        // With both anchors on one point, sizeDelta is the full size. A 100 x 40 child with a
        // centred pivot and its corner at (10, 20) lands at (60, -40).
        rt->SetAnchoredPosition({corner.x + sizes[i].x * pivot.x, -(corner.y + sizes[i].y * (1 - pivot.y))});
    }
}

void LayoutGroup::ApplyAll(GameObject& root) {
    if (!root.alive() || !root.activeInHierarchy()) return;
    for (size_t i = 0; i < root.transform().children().size(); ++i)
        ApplyAll(*root.transform().children()[i]->gameObject());
    // ForEachOn also visits disabled components, hence the check.
    ForEachOn<LayoutGroup>(root, [](LayoutGroup& g) {
        if (g.enabled()) g.Apply();
    });
}

void LayoutGroup::OnEnable() { UiRegistry::Current().Add(*this); }

void LayoutGroup::OnDisable() {
    if (UiRegistry* registry = UiRegistry::FindCurrent()) registry->Remove(*this);
}

}  // namespace engine::ui
