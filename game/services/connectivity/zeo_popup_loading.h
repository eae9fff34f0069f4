#pragma once
// The kit's loading veil: a full-screen shade that takes every touch while a video is
// being fetched, with a small "ad" icon. It hides itself after a time-out of real time
// (a video that never opens must not lock the game), or when HideLoading is called.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace ZeoPlugins {

class ZeoPopupLoading final : public engine::ComponentOf<ZeoPopupLoading> {
public:
    engine::Ref<engine::GameObject> IconAds;

    // Shows the veil (the icon only when `isHasIconAd`) for at most `timeOut` seconds
    // of real time. A second call restarts the time-out.
    void ShowLoading(bool isHasIconAd, float timeOut);
    void HideLoading();
    bool isShowing() const;

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine HideAfter(float timeOut);
    engine::RoutineHandle _hideRoutine;
};

}  // namespace ZeoPlugins
