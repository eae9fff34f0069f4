/*
 * Scrolls a content rect inside a viewport by changing the content's anchored position. Both rects
 * are measured in the viewport's local space by UpdateBounds, and CalculateOffset turns those
 * bounds into the correction that keeps the content covering the view. Drag handlers place the
 * content directly, while LateUpdate measures the speed of that drag and carries the motion on
 * after release. LateUpdate also reports position changes, whichever code made them, by comparing
 * with the previous frame.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Drag state, velocity and the onValueChanged listeners are not copied, so a clone starts at rest.
// A new setting has to be added to this list by hand. The two references are copied as they are
// and handed to the clone map in RemapReferences.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf<ScrollRect>(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      content_(other.content_),
      viewport_(other.viewport_) {}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
    RectTransform* vp = viewport();
    RectTransform* ct = content_.get();
    vp->SyncFromRoot();
    const Rect vr = vp->rect();
    view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    // Equal bounds leave nothing hidden, so the callers need no case of their own for missing
    // content.
    if (!ct) {
        content = view;
        return;
    }
    // Must come before the corners are read: a fitContent group may change the content's size
    // here.
    LayoutGroup::ApplyAll(*ct->gameObject());
    const auto corners = ct->GetWorldCorners();
    Vector2 lo = Vector2(vp->transform().InverseTransformPoint(corners[0]));
    Vector2 hi = lo;
    for (const Vector3& c : corners) {
        const Vector2 p = Vector2(vp->transform().InverseTransformPoint(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view behaves as if it filled it, anchored by its pivot.
    Vector2 size = hi - lo, centre = (lo + hi) * 0.5f;
    const Vector2 excess = view.size() - size;
    const Vector2 pivot = ct->pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // Grows the bounds about the pivot. In a view from 0 to 400, content from 300 to 400
            // with its pivot at the top becomes 0 to 400, so it rests against the top edge.
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = view.size()[a];
        }
    content = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns what must be added to `delta` to close a gap at an edge. With the view at 0 to 400 and
// content at -600 to 400, a delta of -50 would leave the top edge at 350, so the result is 50.
// Content is at least as large as the view by now, so at most one side has a gap; the small
// tolerance ignores rounding.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a]) continue;
        const float minOffset = view.min[a] - (content.min[a] + delta[a]);
        const float maxOffset = view.max[a] - (content.max[a] + delta[a]);
        if (minOffset < -0.001f) offset[a] = minOffset;
        else if (maxOffset > 0.001f) offset[a] = maxOffset;
    }
    return offset;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = content.size()[axis] - view.size()[axis];
    // Avoids dividing by zero when everything fits.
    if (hidden <= 0) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // 0 shows the low end and 1 the high end: content 1000 tall in a view of 400 hides 600, and
    // with its bottom 600 below the view the result is 1.
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* ct = content_.get();
    if (!ct) return;
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = content.size()[axis] - view.size()[axis];
    // The inverse of NormalizedOnAxis: with 600 hidden, 0.25 puts the content's low edge 150 below
    // the view's.
    const float wantedMin = view.min[axis] - value * hidden;
    Vector2 pos = ct->anchoredPosition();
    const float move = wantedMin - content.min[axis];
    if (std::fabs(move) <= 0.01f) return;
    pos[axis] += move;
    // Otherwise inertia from an earlier drag would carry the content away from the requested
    // place.
    velocity_[axis] = 0;
    SetContentPosition(pos);
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

void ScrollRect::ScrollToTop() {
    // Called separately because SetNormalizedOnAxis leaves the velocity alone when the content is
    // already in place.
    StopMovement();
    SetNormalizedOnAxis(1, 1);
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* ct = content_.get();
    if (!ct) return;
    const Vector2 current = ct->anchoredPosition();
    // An axis with scrolling switched off keeps its position, whichever caller asks.
    if (!horizontal) anchored.x = current.x;
    if (!vertical) anchored.y = current.y;
    if (anchored == current) return;
    ct->SetAnchoredPosition(anchored);
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (event.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    // Local units rather than pixels, so the content keeps pace with the pointer when the canvas
    // is scaled.
    pointerStartLocal_ = viewport()->ScreenToLocal(event.position);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!dragging_ || event.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    const Vector2 local = viewport()->ScreenToLocal(event.position);
    // Measured from the start of the drag, not added up frame by frame, so after a pull past the
    // edge the content waits until the pointer has come back.
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    Bounds view, content;
    UpdateBounds(view, content);
    // The bounds describe where the content is now, so the correction needs the step from there,
    // not the whole drag.
    position += CalculateOffset(view, content, position - content_->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
    if (event.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* ct = content_.get();
    if (!ct) return;
    // Unscaled, so lists still scroll while game time is paused.
    const float dt = Time::unscaledDeltaTime();
    // Clamped content is checked even at rest, since a resized view or content can open a gap
    // without any scrolling.
    if (!dragging_ && dt > 0 && (velocity_ != Vector2(0) || movementType == MovementType::Clamped)) {
        Vector2 pos = ct->anchoredPosition();
        if (inertia) {
            // The rate is the share of speed left after one second, whatever the frame rate: at
            // 0.25, half a second halves the speed. Decay alone would not reach zero, hence the
            // cut-off below 1 unit per second.
            velocity_ *= std::pow(decelerationRate, dt);
            for (int a = 0; a < 2; ++a)
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
            pos += velocity_ * dt;
        } else {
            velocity_ = {0, 0};
        }
        Bounds view, content;
        UpdateBounds(view, content);
        const Vector2 offset = CalculateOffset(view, content, pos - ct->anchoredPosition());
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) velocity_[a] = 0;
        SetContentPosition(pos + offset);
    }
    const Vector2 now = ct->anchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrevious_) {
        const Vector2 measured = (now - previousPosition_) / dt;
        // Blends towards the measured speed, so one uneven frame does not decide the fling: a 0.02
        // s frame counts for a fifth, and one of 0.1 s or more replaces the old value.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    // `now` was read before the listeners run, so if one of them moves the content, that is
    // reported in the next frame.
    if (hasPrevious_ && now != previousPosition_) onValueChanged.Invoke(normalizedPosition());
    previousPosition_ = now;
    hasPrevious_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
    // After re-enabling, the first frame only records the position, so a move made meanwhile
    // causes neither a notice nor a false speed.
    hasPrevious_ = false;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content_);
    map.Remap(viewport_);
}

}  // namespace engine::ui
