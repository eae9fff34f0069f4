/*
 * Finds a canvas's place in the parent chain and, for a root, sizes and scales its rect to the
 * screen. Enabling a canvas registers it and syncs it at once. SyncRoot can be run repeatedly: it
 * writes position, rotation and scale only where they differ from the wanted value. The scale
 * factor of a nested canvas comes from the scaler on its root.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_query.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (FirstEnabled<Canvas>(*t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // Overwritten at each enabled canvas on the way up, so the topmost one wins, not the nearest.
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = FirstEnabled<Canvas>(*t->gameObject())) root = c;
    return root;
}

namespace {
float ScaleOfRoot(const Canvas& root, float screenWidth, float screenHeight) {
    const CanvasScaler* scaler = root.GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ScaleFor(screenWidth, screenHeight);
}
}  // namespace

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    return ScaleOfRoot(*root, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::SyncRoot() {
    RectTransform* rt = rectTransform();
    if (!isRootCanvas()) {
        rt->SetDrivenByCanvas(false);
        return;
    }
    rt->SetDrivenByCanvas(true);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A root canvas is its own root: its scaler is read without walking the parents again.
    const float s = ScaleOfRoot(*this, w, h);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // With the default scaler, a 2160 x 3840 screen gives s = 2 and a rect of 1080 x 1920 units.
    rt->SetSizeDelta({w / s, h / s});

    // Canvas units to screen pixels, whatever the (non-UI) parents do.
    Transform& t = transform();
    const Vector3 centre{w * 0.5f, h * 0.5f, 0};
    if (t.position() != centre) t.SetPosition(centre);
    if (t.parent() && t.rotation() != math::Identity()) t.SetRotation(math::Identity());
    const Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3(1);
    // Dividing by the parent's scale cancels it: s = 2 under a parent scaled by 4 gives 0.5, and 4
    // * 0.5 is 2 again. A zero parent scale cannot be cancelled, so the wanted scale is used
    // undivided.
    const Vector3 scale{parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s,
                        parentScale.z != 0 ? 1 / parentScale.z : 1};
    if (t.localScale() != scale) t.SetLocalScale(scale);
    rt->MarkSynced();
}

void Canvas::ForceUpdateCanvases() { UiRegistry::Current().UpdateCanvases(); }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    UiRegistry::Current().Add(*this);
    SyncRoot();
    EventSystem::current();  // the pointer reaches canvases once one exists
}

void Canvas::OnDisable() {
    // There may be no registry to leave, and this must not create one.
    if (UiRegistry* registry = UiRegistry::FindCurrent()) registry->Remove(*this);
}

}  // namespace engine::ui
