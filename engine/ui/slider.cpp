/*
 * Converts a value to and from a position along one axis. A pointer position becomes a fraction in
 * SetFromPointer and passes through SetNormalizedValue to Set, which clamps, stores, redraws and
 * then notifies. UpdateVisuals goes the other way, from value to fraction to anchors. Setters of
 * bounds, direction or rects redraw on their own, because Set returns early when the value stays
 * the same.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Slider::Slider(const Slider& other)
    : ComponentOf<Slider, Selectable>(other),
      IDragHandler(other),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_),
      direction_(other.direction_),
      fillRect_(other.fillRect_),
      handleRect_(other.handleRect_) {}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Clamps the value to the new range and notifies if that changes it. The redraw below is
    // needed even if it doesn't: 5 in 0 to 10 sits at 0.5, but at 0.75 once the minimum is -10.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The bounds may be given in either order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (minValue_ == maxValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float nv = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.get()) {
        // At 0.25 a plain fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed. A filled image
        // spans its whole parent and shows the fraction through its fill amount.
        Vector2 min{0, 0}, max{1, 1};
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == ImageType::Filled) {
            image->SetFillAmount(nv);
        } else if (reversed()) {
            min[a] = 1 - nv;
        } else {
            max[a] = nv;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        // Both anchors meet at the value along the axis; across it they stay as they were.
        min[a] = max[a] = reversed() ? 1 - nv : nv;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vector2 screenPosition) {
    const RectTransform* container = nullptr;
    // The fill's parent comes first because the fill's anchors are fractions of its rect, so
    // measuring there puts the edge under the pointer.
    if (const RectTransform* fill = fillRect_.get()) container = fill->parentRect();
    if (!container)
        if (const RectTransform* handle = handleRect_.get()) container = handle->parentRect();
    if (!container) container = RectTransform::Of(gameObject());
    const Rect r = container->rect();
    const Vector2 local = container->ScreenToLocal(screenPosition);
    const int a = axis();
    const float origin = a == 0 ? r.x : r.y, extent = a == 0 ? r.width : r.height;
    if (extent <= 0) return;
    // With an origin of -100 and an extent of 200, a local position of 50 gives 0.75, or 0.25 when
    // reversed.
    const float t = std::clamp((local[a] - origin) / extent, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (event.button == PointerButton::Left && IsActive() && IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (event.button == PointerButton::Left && IsActive() && IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect_);
    map.Remap(handleRect_);
}

}  // namespace engine::ui
