#pragma once
// The update prompt, opened by the HUD when ConfigGame::LastestVersionCode is above 1:
// BtnUpdate opens the application's store page (through the main controller; skipped
// without one). It closes only through the framework's close button.
#include "engine/ui/button.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupUpdateNewVersion final : public engine::ComponentOf<PopupUpdateNewVersion, PopupBase> {
public:
    engine::Ref<engine::ui::Button> BtnUpdate;

    void OpenStore();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
