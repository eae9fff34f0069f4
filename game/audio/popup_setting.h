#pragma once
// The settings popup, opened by the HUD's settings button: one ToggleSetting per switch
// (scene content: "ToggleMusic", "ToggleSound", "ToggleVibration") and `BtnRate`, which
// opens the privacy-policy page (ZeoCONST::PolicyLink) in the system browser. The close
// button is the popup framework's BtnClose.
#include "engine/ui/button.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupSetting final : public engine::ComponentOf<PopupSetting, PopupBase> {
public:
    engine::Ref<engine::ui::Button> BtnRate;

    // Opens the privacy-policy page; an empty address (kit settings not read yet) is
    // logged and skipped.
    void OpenPolicy();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
