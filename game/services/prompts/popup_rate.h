#pragma once
// The rate prompt: the player picks one to five stars (Box5Star) and presses BtnRate,
// which marks the settings record as rated (SettingData.HasRate, saved at once), opens
// the application's store page, reports "rate_submit" with "rate_star" = the stars lit
// (0 when none was picked) and closes. The close button (the framework's BtnClose)
// reports "rate_notnow" and changes nothing stored, so the level scene manager offers
// the prompt again at its next scheduled level.
//
// Show() (the level scene manager calls it) opens the prompt with every star off and
// reports "rate_show" with "rate_position" = "Level " + UserData.CurrentLevel.
// Reports go to the service kit's analytics once the kit runs; the store page needs the
// main controller. Without them those steps are skipped.
#include "engine/ui/button.h"
#include "game/screen/popup_base.h"
#include "game/services/prompts/box5_star.h"

namespace Controllers {

class PopupRate final : public engine::ComponentOf<PopupRate, PopupBase> {
public:
    engine::Ref<Controllers::Box5Star> Box5Star;
    engine::Ref<engine::ui::Button> BtnRate;

    void Show() override;
    // The rate button's action, whatever the number of stars.
    void Rate();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
