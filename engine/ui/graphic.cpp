/*
 * Ties a graphic to the RectTransform of its object for hit tests, and finds the canvas it belongs
 * to.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_query.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    // Starts at this object, so a canvas beside the graphic counts; disabled canvases are passed
    // over.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = FirstEnabled<Canvas>(*t->gameObject())) return c;
    return nullptr;
}

bool Graphic::HitTest(Vector2 screenPoint) const { return rectTransform()->ContainsScreenPoint(screenPoint); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine::ui
