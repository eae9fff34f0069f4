/*
 * Computes a rect's size and position from its parent's rect and keeps the Transform in step with
 * them. Sizes are worked out on demand by walking up the parents, while positions go through
 * SyncTo, which compares the Transform with the state saved at the last sync to tell a direct move
 * from a layout change. Setters sync before they change a field, so that a pending direct move is
 * read against the old layout. World and screen queries first sync the chain from the root down. A
 * rect driven by a canvas is left out of syncing, since the canvas writes its Transform.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_query.h"

namespace engine::ui {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent ? &parent->transform() : nullptr);
    return go->AddComponent<RectTransform>();
}

// The anchored position keeps its value, so the rect moves with its new anchors; the Transform
// follows at the next sync.
void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    anchorMin_ = v;
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
}
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Without this first sync, the one below would take a pending direct move for the newer value
    // and overwrite `v` with it.
    Sync();
    anchoredPosition_ = v;
    Sync();
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

// Keeps the upper-right corner in place. With size 100, a centred pivot and position 0, moving the
// offset from -50 to -30 gives size 80 and position 10, so the other offset is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition_ + offset * (Vector2(1) - pivot_));
}

// The mirror case: the lower-left corner stays, so the pivot moves by its own fraction of the
// growth.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition_ + offset * pivot_);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Negated because offsetMax is measured from the parent's upper-right corner, where an inset
    // points down and left.
    SetOffsetMax({-right, -top});
}

void RectTransform::PinTo(Vector2 anchor, Vector2 size, Vector2 offset) {
    SetAnchors(anchor, anchor);
    // The pivot equals the anchor, so anchor (1, 1) with offset (-10, -10) leaves the rect's
    // top-right corner 10 units inside the parent's.
    pivot_ = anchor;
    sizeDelta_ = size;
    SetAnchoredPosition(offset);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->size()[i] : 0;
    Vector2 d = sizeDelta_;
    // Solves size() for sizeDelta: in a parent 400 wide with anchors 0.25 to 0.75, a width of 250
    // needs 250 - 200 = 50.
    d[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Recurses up to the first rect that is driven by a canvas or has no parent rect; there sizeDelta
// alone is the size.
Vector2 RectTransform::size() const {
    const RectTransform* parent = drivenByCanvas_ ? nullptr : parentRect();
    const Vector2 parentSize = parent ? parent->size() : Vector2(0);
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The caller must pass the parent's current size, as nothing here checks it.
Vector2 RectTransform::SizeUnder(const RectTransform* parent, Vector2 parentSize) const {
    const Vector2 size = !drivenByCanvas_ && parent ? parentSize : Vector2(0);
    return size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    return AnchorReferenceUnder(parent, parent ? parent->size() : Vector2(0));
}

// The point in the parent's local space that anchoredPosition is measured from. For a parent 400
// wide with a centred pivot, anchors at 0 give x = -200. Without a parent rect it is the origin,
// so the anchored position equals the local one.
Vector2 RectTransform::AnchorReferenceUnder(const RectTransform* parent, Vector2 parentSize) const {
    if (!parent) return {0, 0};
    const Vector2 s = parentSize;
    const Rect pr{-parent->pivot_.x * s.x, -parent->pivot_.y * s.y, s.x, s.y};  // parent->rect()
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vector2(pr.x, pr.y) + Vector2(pr.width, pr.height) * anchor;
}

void RectTransform::Sync() const {
    if (drivenByCanvas_) return;
    SyncTo(AnchorReference());
}

void RectTransform::SyncUnder(const RectTransform* parent, Vector2 parentSize) const {
    if (drivenByCanvas_) return;
    SyncTo(AnchorReferenceUnder(parent, parentSize));
}

void RectTransform::SyncTo(Vector2 ref) const {
    Transform& t = transform();
    const Vector3 current = t.localPosition();
    const Vector2 currentXY(current);
    const ObjectId parentId = t.parent() ? t.parent()->instanceId() : kNoObject;
    // On the first sync there is no saved state to compare with, so the layout wins over whatever
    // local position the Transform had.
    if (synced_ && currentXY != syncedLocal_) {
        // Someone moved the Transform itself: keep that move. After a reparent the
        // new local position already reflects the new parent.
        anchoredPosition_ = currentXY - (parentId == syncedParent_ ? syncedAnchorRef_ : ref);
    }
    // Suppose the last sync left x = 30 on reference 10, the Transform was then moved to 45, and
    // the reference is now 12. The anchored position becomes 35 and the rect goes to 47, keeping
    // both changes.
    const Vector2 desired = ref + anchoredPosition_;
    if (desired != currentXY) t.SetLocalPosition(Vector3(desired, current.z));
    synced_ = true;
    syncedLocal_ = desired;
    syncedAnchorRef_ = ref;
    syncedParent_ = parentId;
}

void RectTransform::MarkSynced() const {
    const Transform& t = transform();
    synced_ = true;
    syncedLocal_ = Vector2(t.localPosition());
    // Worked out backwards from the canvas's own placement, so that reference plus anchored
    // position gives the current local position and the next comparison finds no move.
    syncedAnchorRef_ = syncedLocal_ - anchoredPosition_;
    syncedParent_ = t.parent() ? t.parent()->instanceId() : kNoObject;
}

void RectTransform::SyncFromRoot() const {
    // The top of the chain first (its canvas fits it to the screen), then each rect down
    // to this one.
    if (const RectTransform* up = drivenByCanvas_ ? nullptr : parentRect()) up->SyncFromRoot();
    else
        ForEachOn<Canvas>(*gameObject(), [](Canvas& canvas) {
            if (canvas.enabled()) canvas.SyncRoot();
        });
    Sync();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncFromRoot();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

// A rotated rect gets the upright box around it, which is larger than the rect itself.
Rect RectTransform::screenRect() const {
    const auto c = GetWorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::screenCenter() const {
    const Rect r = screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    SyncFromRoot();
    return Vector2(transform().InverseTransformPoint(Vector3(screenPoint, 0)));
}

// Tested in local space, so a rotated or scaled rect is matched by its true outline and not by its
// screenRect box.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Vector2 local = ScreenToLocal(screenPoint);
    return rect().Contains(local.x, local.y);
}

}  // namespace engine::ui
