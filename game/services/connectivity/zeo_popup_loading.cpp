/*
 * Shows and hides the veil by switching its object on and off, with one coroutine as the time-out.
 */
#include "game/services/connectivity/zeo_popup_loading.h"

namespace ZeoPlugins {

void ZeoPopupLoading::ShowLoading(bool isHasIconAd, float timeOut) {
    gameObject()->SetActive(true);
    if (engine::GameObject* icon = IconAds.get()) icon->SetActive(isHasIconAd);
    // Without this an earlier time-out would cut the new one short: shown for 20 s at 0 and again
    // at 15, the veil would vanish at 20 instead of 35.
    if (_hideRoutine) StopCoroutine(_hideRoutine);
    _hideRoutine = StartCoroutine(HideAfter(timeOut));
}

void ZeoPopupLoading::HideLoading() {
    // Deactivating ends the time-out routine with it.
    _hideRoutine = {};
    gameObject()->SetActive(false);
}

bool ZeoPopupLoading::isShowing() const { return gameObject()->activeInHierarchy(); }

engine::Routine ZeoPopupLoading::HideAfter(float timeOut) {
    co_await engine::WaitForSecondsRealtime(timeOut);
    HideLoading();
}

void ZeoPopupLoading::RemapReferences(const engine::CloneMap& map) { map.Remap(IconAds); }

}  // namespace ZeoPlugins
