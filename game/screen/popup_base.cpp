
/*
 * Opens and closes a popup by switching its object's active state, with tweens on the dimmer and
 * the panel at each Show.
 */
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/screen/popup_base.h"

namespace Controllers {

// CloseCallback and `_transform` are left out. `_dimAlpha` is copied so that a clone made during a
// fade keeps the full alpha.
PopupBase::PopupBase(const PopupBase& other)
    : BaseController(other),
      BtnClose(other.BtnClose),
      MainObj(other.MainObj),
      HideCallback(other.HideCallback),
      _dimAlpha(other._dimAlpha) {}

void PopupBase::Awake() { _transform = &transform(); }

void PopupBase::Start() {
    if (!BtnClose) return;
    // CloseCallback runs while the popup is still active; HideCallback follows after it is
    // deactivated.
    BtnClose->onClick.Add([this] {
        CloseCallback.Invoke();
        Hide();
    });
}

void PopupBase::Show() {
    gameObject()->SetActive(true);
    if (auto* dim = GetComponent<engine::ui::Image>(); dim && dim->gameObject() != MainObj.get()) {
        // Read only once: on a later Show the image may be partway through a fade, and that lower
        // alpha would become the target.
        if (_dimAlpha < 0) _dimAlpha = dim->alpha();
        engine::Tweens::Kill(dim);
        dim->SetAlpha(0);
        engine::ui::DOFade(dim, _dimAlpha, DIM_DURATION).SetUpdate(true);
    }
    if (!MainObj) return;
    engine::Transform& panel = MainObj->transform();
    engine::Tweens::Kill(&panel);
    panel.SetLocalScale({OPEN_SCALE, OPEN_SCALE, 1});
    engine::Tweens::Scale(panel, {1, 1, 1}, OPEN_DURATION).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void PopupBase::Hide() {
    gameObject()->SetActive(false);
    if (HideCallback) HideCallback();
}

bool PopupBase::IsShowing() const { return gameObject() && gameObject()->activeSelf(); }

void PopupBase::RemapReferences(const engine::CloneMap& map) {
    map.Remap(BtnClose);
    map.Remap(MainObj);
}

}  // namespace Controllers
