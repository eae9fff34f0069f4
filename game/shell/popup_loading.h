#pragma once
// The loading indicator, with an ad icon while an advertisement loads. It closes by
// itself 10 s (real time) after the last show; whoever waits on it may hide it sooner.
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupLoading final : public engine::ComponentOf<PopupLoading, PopupBase> {
public:
    static constexpr float AUTO_HIDE_SECONDS = 10.0f;

    engine::Ref<engine::GameObject> IconAd;

    // Shows the indicator, `IconAd` exactly when `isLoadingAd`, and restarts the auto-hide.
    void Show(bool isLoadingAd);
    void Show() override { Show(false); }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine AutoHide();
    engine::RoutineHandle _autoHide;
};

}  // namespace Controllers
