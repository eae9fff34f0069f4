/*
 * Keeps Ref lists of canvases, selectables and layout groups and turns them into placed rects and
 * a walk in draw order. UpdateCanvases fits each root, runs the layout groups below it, then
 * places the rects from the top down. CollectDrawList calls that first and then gathers graphics
 * through Walk. Walk places nothing itself, so a direct caller sees the rects of the last update.
 * A Ref that has gone null is skipped when a list is read and dropped at the next Add or Remove on
 * that list.
 */
#include "engine/ui/ui_registry.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_query.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
namespace {

// Headless estimate: glyphs about half as wide as the font size, lines 1.15 sizes apart.
Vector2 EstimateText(std::string_view text, int fontSize, FontStyle style, float lineSpacing) {
    // Width follows the longest line and height the line count. "Ab\ncde" at size 20, normal style
    // and spacing 1 has 2 lines and a widest line of 3, so it measures 3 * 20 * 0.55 = 33 by 20 *
    // 2.3 = 46. Empty text is 0 wide but still one line high.
    int lines = 1, column = 0, widest = 0;
    for (const char ch : text) {
        if (ch == '\n') {
            ++lines;
            column = 0;
            continue;
        }
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so an accented letter stored in two
        // bytes adds one column, not two.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) widest = std::max(widest, ++column);
    }
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const float size = static_cast<float>(fontSize);
    return {static_cast<float>(widest) * size * (bold ? 0.6f : 0.55f),
            size * (1.15f + static_cast<float>(lines - 1) * 1.15f * lineSpacing)};
}

// Rects that do not meet give a size of 0, never a negative one: x 0 to 10 against x 20 to 25
// gives x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Adds one object's own groups and mask to the state before the object is visited, so a mask clips
// its own graphic as well as those below it.
void ApplyObject(GameObject& go, UiWalkState& state) {
    ForEachOn<CanvasGroup>(go, [&](CanvasGroup& g) {
        if (g.enabled()) state.group.Apply(g);
    });
    if (FirstEnabled<RectMask>(go))
        if (auto* rt = go.GetComponent<RectTransform>()) {
            const Rect r = rt->screenRect();
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        }
}

// Parents first, each rect given its parent's rect and size: every rect's size is worked
// out once per walk instead of up the chain from every rect below it.
void SyncSubtree(GameObject& go, const RectTransform* parent, Vector2 parentSize) {
    if (!go.alive() || !go.activeInHierarchy()) return;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    Vector2 size(0);
    if (rt) {
        rt->SyncUnder(parent, parentSize);
        size = rt->SizeUnder(parent, parentSize);
    }
    // Children of an object without a RectTransform are given a null parent and size 0, not the
    // rect of a higher ancestor.
    for (size_t i = 0; i < go.transform().children().size(); ++i)
        SyncSubtree(*go.transform().children()[i]->gameObject(), rt, size);
}

// Finds the parent rect and size that the recursive overload expects for its first object. When
// the root has no rect of its own, only its direct parent is asked for one.
void SyncSubtree(GameObject& root) {
    const RectTransform* rt = root.GetComponent<RectTransform>();
    const RectTransform* parent = rt ? rt->parentRect() : nullptr;
    if (!rt) {
        const Transform* up = root.transform().parent();
        parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr;
    }
    SyncSubtree(root, parent, parent ? parent->size() : Vector2(0));
}

// The state is taken by value, so what one branch adds to it never reaches its siblings. `entry`
// is the canvas this walk started from; without that test an overriding canvas would skip itself.
void WalkSubtree(GameObject& go, UiWalkState state, const Canvas* entry,
                 const std::function<void(GameObject&, const UiWalkState&)>& visit) {
    if (!go.alive() || !go.activeInHierarchy()) return;
    if (Canvas* c = FirstEnabled<Canvas>(go); c && c != entry && c->overrideSorting())
        return;  // drawn as its own entry
    ApplyObject(go, state);
    visit(go, state);
    // The child count is read again at each step, which keeps the index in range if a visit adds
    // or removes children.
    for (size_t i = 0; i < go.transform().children().size(); ++i)
        WalkSubtree(*go.transform().children()[i]->gameObject(), state, entry, visit);
}

}  // namespace

UiRegistry& UiRegistry::Current() { return Engine::Current().Service<UiRegistry>(); }

UiRegistry* UiRegistry::FindCurrent() {
    return Engine::HasCurrent() ? Engine::Current().FindService<UiRegistry>() : nullptr;
}

// Removing first keeps one entry per canvas and moves a canvas that is added again to the end of
// the list.
void UiRegistry::Add(Canvas& canvas) {
    Remove(canvas);
    canvases_.emplace_back(&canvas);
}
void UiRegistry::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
}
void UiRegistry::Add(Selectable& selectable) {
    Remove(selectable);
    selectables_.emplace_back(&selectable);
}
void UiRegistry::Remove(Selectable& selectable) {
    std::erase_if(selectables_, [&](const Ref<Selectable>& r) { return !r || r.get() == &selectable; });
}

void UiRegistry::Add(LayoutGroup& group) {
    Remove(group);
    layoutGroups_.emplace_back(&group);
}
void UiRegistry::Remove(LayoutGroup& group) {
    std::erase_if(layoutGroups_, [&](const Ref<LayoutGroup>& r) { return !r || r.get() == &group; });
}

std::vector<Selectable*> UiRegistry::selectables() const {
    std::vector<Selectable*> out;
    for (const auto& r : selectables_)
        if (Selectable* s = r.get()) out.push_back(s);
    return out;
}

void UiRegistry::UpdateSelectableTransitions() {
    // Goes by index because a range loop's iterators would be invalidated if a transition enabled
    // or disabled a selectable.
    for (size_t i = 0; i < selectables_.size(); ++i)
        if (Selectable* s = selectables_[i].get()) s->UpdateTransition();
}

// An empty function brings the built-in estimate back.
void UiRegistry::SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

Vector2 UiRegistry::MeasureText(std::string_view text, int fontSize, FontStyle style, float lineSpacing,
                                TextFace face) const {
    // The estimate treats the display face as bold: it is as wide.
    if (!measure_ && face == TextFace::Display && style == FontStyle::Normal) style = FontStyle::Bold;
    return measure_ ? measure_(text, fontSize, style, lineSpacing, face)
                    : EstimateText(text, fontSize, style, lineSpacing);
}

// Lists the active canvases that are not templates, lowest sorting order first. With `rootsOnly`
// false, nested canvases that override sorting are listed too, as entries of their own. Orders 5,
// 0 and 0 with serials 1, 7 and 3 come out as serials 3, 7, 1.
void UiRegistry::SortedCanvases(bool rootsOnly, std::vector<Canvas*>& out) {
    out.clear();
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject()->isTemplate()) continue;
        const bool root = c->isRootCanvas();
        if (root || (!rootsOnly && c->overrideSorting())) out.push_back(c);
    }
    // Serials are unique, so the order is total and std::sort (which, unlike
    // stable_sort, needs no buffer from the heap) gives the same list.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->gameObject()->serial() < b->gameObject()->serial();
    });
}

void UiRegistry::UpdateCanvases() {
    // Once a frame at least: the list is kept between calls (a nested call, from code a
    // layout runs, gets its own).
    std::vector<Canvas*> nestedRoots;
    std::vector<std::pair<int, LayoutGroup*>> nestedGroups;
    std::vector<Canvas*>& roots = updating_ ? nestedRoots : rootScratch_;
    std::vector<std::pair<int, LayoutGroup*>>& groups = updating_ ? nestedGroups : layoutScratch_;
    const bool outermost = !updating_;
    updating_ = true;
    SortedCanvases(true, roots);
    for (Canvas* c : roots) {
        // The order matters: groups lay out inside a root that already fits the screen, and the
        // rects are placed only after the groups have changed them.
        c->SyncRoot();
        ApplyLayoutGroups(*c, groups);
        SyncSubtree(*c->gameObject());
    }
    // Only the outermost call clears the flag. If a nested call did, the next nested one would
    // take the scratch lists that the outer loop is still reading.
    if (outermost) updating_ = false;
}

void UiRegistry::ApplyLayoutGroups(const Canvas& root, std::vector<std::pair<int, LayoutGroup*>>& scratch) {
    scratch.clear();
    const Transform& top = root.transform();
    for (const auto& ref : layoutGroups_) {
        LayoutGroup* g = ref.get();
        // The IsChildOf test also guarantees that the depth loop below reaches `top` instead of
        // running off the end of the parent chain.
        if (!g || !g->isActiveAndEnabled() || !g->transform().IsChildOf(&top)) continue;
        int depth = 0;
        for (const Transform* t = &g->transform(); t != &top; t = t->parent()) ++depth;
        scratch.emplace_back(depth, g);
    }
    // Deepest first; groups of one depth are independent, ordered by object only so the
    // order is total (std::sort: stable_sort would take a buffer from the heap).
    std::sort(scratch.begin(), scratch.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->gameObject()->serial() != b.second->gameObject()->serial()
                   ? a.second->gameObject()->serial() < b.second->gameObject()->serial()
                   : a.second->instanceId() < b.second->instanceId();
    });
    // An earlier group's Apply may have switched off or destroyed a later one, so each is checked
    // again just before its turn.
    for (const auto& [depth, g] : scratch)
        if (g->alive() && g->isActiveAndEnabled()) g->Apply();
}

void UiRegistry::Walk(const std::function<void(GameObject&, const UiWalkState&)>& visit) {
    std::vector<Canvas*> sorted;
    SortedCanvases(false, sorted);
    for (Canvas* c : sorted) {
        UiWalkState state;
        state.canvas = c;
        // A nested canvas starts its own walk, so the groups and masks above it are gathered here.
        // The climb begins at the parent because WalkSubtree applies the canvas's own object;
        // starting at the canvas would count its group twice.
        if (const Transform* parent = c->transform().parent()) {
            state.group = GroupState::At(*parent);
            for (const Transform* t = parent; t; t = t->parent()) {
                if (!FirstEnabled<RectMask>(*t->gameObject())) continue;
                if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
                    const Rect r = rt->screenRect();
                    state.clip = state.clipped ? Intersect(state.clip, r) : r;
                    state.clipped = true;
                }
            }
        }
        WalkSubtree(*c->gameObject(), state, c, visit);
    }
}

std::vector<UiDrawItem> UiRegistry::CollectDrawList() {
    UpdateCanvases();
    std::vector<UiDrawItem> items;
    Walk([&](GameObject& go, const UiWalkState& state) {
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->enabled()) items.push_back({g, state});
    });
    return items;
}

}  // namespace engine::ui
