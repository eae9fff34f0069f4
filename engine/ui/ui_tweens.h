#pragma once
// Tween shortcuts for UI: fades and colours of graphics and canvas groups, sizes and
// anchored positions of rects, slider values and image fills. Each is a value tween of
// the tweening library that targets the UI object, so Tweens::Kill(object) stops it and
// it ends quietly when the object is destroyed. Defaults as for every tween (scaled
// time, the default ease); chain SetEase, SetDelay, SetUpdate, OnComplete on the handle.
//
//   DOFade(skipButtonCanvasGroup, 1, 0.5f).SetDelay(2).OnComplete([...] { ... });
//   DOSizeDelta(panelLoader, {0, 0}, 0.5f);
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Alpha of a graphic's colour (an Image or a Text) or of a group.
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOFade(CanvasGroup* group, float to, float duration);
// The whole colour, alpha included.
Tween DOColor(Graphic* graphic, const Color& to, float duration);

Tween DOSizeDelta(RectTransform* rect, Vector2 to, float duration);
Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform* rect, float to, float duration);
Tween DOAnchorPosY(RectTransform* rect, float to, float duration);

// The slider's value (its listeners hear every step).
Tween DOValue(Slider* slider, float to, float duration);
Tween DOFillAmount(Image* image, float to, float duration);

}  // namespace engine::ui
