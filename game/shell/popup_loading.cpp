#include "game/shell/popup_loading.h"

namespace Controllers {

void PopupLoading::Show(bool isLoadingAd) {
    if (IconAd) IconAd->SetActive(isLoadingAd);
    PopupBase::Show();
    StopCoroutine(_autoHide);
    _autoHide = StartCoroutine(AutoHide());
}

engine::Routine PopupLoading::AutoHide() {
    // Real time: the indicator must not outstay a fast battle or a paused clock.
    co_await engine::WaitForSecondsRealtime(AUTO_HIDE_SECONDS);
    _autoHide = {};
    Hide();
}

void PopupLoading::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(IconAd);
}

}  // namespace Controllers
