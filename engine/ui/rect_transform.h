#pragma once
// The rectangle of a UI object, kept beside its Transform.
//
// A rect is placed in its parent's rect by anchors (fractions of the parent rect,
// anchorMin..anchorMax; equal anchors pin a point, different ones stretch), a pivot
// (fraction of its own rect), `anchoredPosition` (pivot offset from the anchor point)
// and `sizeDelta` (size beyond the anchored area). Under a screen-space canvas the world
// space is the screen: one unit is one pixel, origin bottom-left.
//
// The rect layout is the source of truth; the Transform's local position follows it
// whenever the rect is read (and once a frame for every canvas). Moving the Transform
// directly (a tween of the object's position, a punch) is taken back into
// `anchoredPosition` at that moment, so both views stay in agreement.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace engine::ui {

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public ComponentOf<RectTransform> {
public:
    // The RectTransform of `go`, added when missing.
    static RectTransform* Of(GameObject* go);
    // A new active object with a RectTransform under `parent` (or at the scene root).
    static RectTransform* Create(std::string name, RectTransform* parent = nullptr);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);

    // Corner offsets from their anchors (lower-left, upper-right).
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // Anchors over the whole parent, with insets from its edges.
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Pins anchors and pivot to one point of the parent (0..1 each axis) with a size and offset.
    void PinTo(Vector2 anchor, Vector2 size, Vector2 offset = {0, 0});
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rect in its own local space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const;
    // The parent's RectTransform, or none.
    RectTransform* parentRect() const;

    // World corners (lower-left, upper-left, upper-right, lower-right), screen pixels
    // under a screen-space canvas.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Screen point to this rect's local space (origin at the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // Brings the Transform in line with the layout: this rect only (parents first is
    // the caller's job), or the whole chain from the root canvas down.
    void Sync() const;
    void SyncFromRoot() const;
    // The same as size() and Sync() for a walk down the tree that already knows the
    // parent rect (parentRect()) and its size, so it is not worked out again up the chain.
    Vector2 SizeUnder(const RectTransform* parent, Vector2 parentSize) const;
    void SyncUnder(const RectTransform* parent, Vector2 parentSize) const;

    // Canvas-owned root: size, pivot and transform are set by the canvas.
    void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }
    bool drivenByCanvas() const { return drivenByCanvas_; }
    // The canvas has written the transform itself: take it as the synced state.
    void MarkSynced() const;

private:
    Vector2 AnchorReference() const;
    Vector2 AnchorReferenceUnder(const RectTransform* parent, Vector2 parentSize) const;
    void SyncTo(Vector2 anchorReference) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    bool drivenByCanvas_ = false;

    // What the Transform looked like after the last sync, to notice direct moves.
    mutable bool synced_ = false;
    mutable Vector2 syncedLocal_{0, 0};
    mutable Vector2 syncedAnchorRef_{0, 0};
    mutable ObjectId syncedParent_ = kNoObject;
};

}  // namespace engine::ui
