/*
 * Each shortcut hands Tweens::To the target object, a getter, a setter, the end value and the
 * duration. The lambdas capture nothing and work on the object they are passed, so no pointer is
 * kept inside them. All changes go through the objects' public setters.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::ui {

Tween DOFade(Graphic* graphic, float to, float duration) {
    return Tweens::To<float>(
        graphic, [](Graphic& g) { return g.alpha(); }, [](Graphic& g, const float& a) { g.SetAlpha(a); }, to, duration);
}

Tween DOFade(CanvasGroup* group, float to, float duration) {
    return Tweens::To<float>(
        group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, const float& a) { g.SetAlpha(a); }, to,
        duration);
}

// Writes all four channels, so it competes for alpha with a DOFade running on the same graphic.
Tween DOColor(Graphic* graphic, const Color& to, float duration) {
    return Tweens::To<Color>(
        graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, const Color& c) { g.SetColor(c); }, to, duration);
}

Tween DOSizeDelta(RectTransform* rect, Vector2 to, float duration) {
    return Tweens::To<Vector2>(
        rect, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); }, to, duration);
}

Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration) {
    return Tweens::To<Vector2>(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween DOAnchorPosX(RectTransform* rect, float to, float duration) {
    return Tweens::To<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, const float& x) {
            // The other axis is read afresh at every step, so an X and a Y tween can run on one
            // rect together. If y has reached 40 when x becomes 100, this writes {100, 40} and
            // leaves the Y tween's progress alone.
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        },
        to, duration);
}

Tween DOAnchorPosY(RectTransform* rect, float to, float duration) {
    return Tweens::To<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, const float& y) {
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        },
        to, duration);
}

Tween DOValue(Slider* slider, float to, float duration) {
    return Tweens::To<float>(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, const float& v) { s.SetValue(v); }, to, duration);
}

// For an image of type Filled, a tween down to 0 ends with UiRenderList::Build leaving the image
// out altogether.
Tween DOFillAmount(Image* image, float to, float duration) {
    return Tweens::To<float>(
        image, [](Image& i) { return i.fillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); }, to,
        duration);
}

}  // namespace engine::ui
