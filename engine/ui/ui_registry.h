#pragma once
// The engine's UI bookkeeping (one per engine): the enabled canvases and selectables,
// the text measure, the once-a-frame canvas update (fit roots to the screen, apply
// layout groups, place every rect) and the walk over UI objects in draw order that the
// event system, the render list and the locator share.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace engine::ui {

class Canvas;
class Graphic;
class LayoutGroup;
class Selectable;

// Where the draw-order walk stands at one object.
struct UiWalkState {
    Canvas* canvas = nullptr;  // the canvas whose sorting order the object draws with
    GroupState group;          // canvas groups on and above the object
    bool clipped = false;      // inside a RectMask
    Rect clip;                 // screen-space clip when `clipped`
};

// One graphic to draw (or hit), with what the walk knew at its object. Pointers are
// valid until the scene changes: use the list at once.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    UiWalkState state;
};

class UiRegistry final : public EngineService {
public:
    // The running engine's registry (created on first use).
    static UiRegistry& Current();
    // The registry when one exists (no creation, e.g. while the engine shuts down).
    static UiRegistry* FindCurrent();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Add(Selectable& selectable);
    void Remove(Selectable& selectable);
    void Add(LayoutGroup& group);
    void Remove(LayoutGroup& group);
    // Enabled selectables, in the order they were enabled.
    std::vector<Selectable*> selectables() const;
    // Brings every enabled selectable's tint up to date (once a frame).
    void UpdateSelectableTransitions();

    // Measures `text` in canvas units at a font size; replaceable by the renderer.
    using TextMeasure =
        std::function<Vector2(std::string_view text, int fontSize, FontStyle style, float lineSpacing, TextFace face)>;
    void SetTextMeasure(TextMeasure measure);
    Vector2 MeasureText(std::string_view text, int fontSize, FontStyle style, float lineSpacing,
                        TextFace face = TextFace::Body) const;

    // Fits root canvases to the screen, applies layout groups, places every rect.
    void UpdateCanvases();
    // Visits every active UI object in draw order (bottom first), sorting canvases by
    // their order. Call UpdateCanvases first for current rects.
    void Walk(const std::function<void(GameObject&, const UiWalkState&)>& visit);
    // Enabled graphics in draw order (bottom first); updates the canvases first.
    std::vector<UiDrawItem> CollectDrawList();

private:
    void SortedCanvases(bool rootsOnly, std::vector<Canvas*>& out);
    // Applies the enabled layout groups under `root`, innermost first (a group only
    // touches its own rect and its children's, so any order with descendants before
    // ancestors gives what a depth-first walk gives).
    void ApplyLayoutGroups(const Canvas& root, std::vector<std::pair<int, LayoutGroup*>>& scratch);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;
    std::vector<Canvas*> rootScratch_;
    std::vector<std::pair<int, LayoutGroup*>> layoutScratch_;
    bool updating_ = false;
    std::vector<Ref<Selectable>> selectables_;
    TextMeasure measure_;
};

}  // namespace engine::ui
