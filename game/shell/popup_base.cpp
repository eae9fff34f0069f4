/*
 * Opens and closes a popup by switching its object's own active flag, the only state IsShowing
 * reads once the object exists. Start ties the optional close button to CloseCallback and then to
 * the virtual Hide, so a derived Hide runs on that path too.
 */
#include "game/shell/popup_base.h"

#include "engine/tween/tweens.h"

namespace Controllers {

PopupBase::PopupBase(const PopupBase& other)
    : BaseController(other), BtnClose(other.BtnClose), MainObj(other.MainObj), HideCallback(other.HideCallback) {}

void PopupBase::Awake() { _transform = &transform(); }

void PopupBase::Start() {
    if (!BtnClose) return;
    BtnClose->onClick.Add([this] {
        CloseCallback.Invoke();
        Hide();
    });
}

void PopupBase::Show() {
    gameObject()->SetActive(true);
    if (!MainObj) return;
    engine::Transform& panel = MainObj->transform();
    // A punch left running by an earlier show is stopped and the scale put back to 1, so quick
    // repeated shows do not start from a half-punched size.
    engine::Tweens::Kill(&panel);
    panel.SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(panel, {0.1f, 0.1f, 1}, 0.3f, 5, 1).SetEase(engine::Ease::OutBounce);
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
