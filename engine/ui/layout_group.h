#pragma once
// Arranges the active children of its rect in a row, a column or a grid, from the top-left
// corner inside `padding`, `spacing` apart, with the block placed by `childAlignment`.
// Children are anchored to the top-left; a grid also sizes them to `cellSize`. With
// `fitContent` the group's own rect grows to hold them (height for columns and grids,
// width for rows), which is what a scroll view's content needs.
// The canvas update applies every enabled group once a frame (the groups register with
// the UI registry while enabled, so the update visits them, not every UI object);
// `Apply` does it at once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine::ui {

class RectTransform;

enum class LayoutKind { Horizontal, Vertical, Grid };

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup final : public ComponentOf<LayoutGroup> {
public:
    LayoutKind kind = LayoutKind::Vertical;
    RectOffset padding;
    Vector2 spacing{0, 0};
    Vector2 cellSize{100, 100};  // Grid only
    int constraintCount = 0;     // Grid: columns; 0 fits as many as the width allows
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;

    void Apply();
    // Applies every enabled group in the active subtree of `root`, innermost first.
    static void ApplyAll(GameObject& root);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<RectTransform*> items_;
    std::vector<Vector2> at_;
    std::vector<Vector2> sizes_;
};

}  // namespace engine::ui
