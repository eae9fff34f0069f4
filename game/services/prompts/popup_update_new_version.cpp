/*
 * Wires the update button to the store page through a reference that is checked at each press.
 * OpenStore leaves the popup open, and without a main controller it only logs a warning.
 */
#include "game/services/prompts/popup_update_new_version.h"

#include "engine/core/log.h"
#include "game/shell/main_controller.h"

namespace Controllers {

void PopupUpdateNewVersion::Start() {
    // The base class's own set-up must still run, as this override replaces it.
    PopupBase::Start();
    const engine::Ref<PopupUpdateNewVersion> self(this);
    if (BtnUpdate) BtnUpdate->onClick.Add([self] {
            if (PopupUpdateNewVersion* popup = self.get()) popup->OpenStore();
        });
}

void PopupUpdateNewVersion::OpenStore() {
    if (Controllers::MainController* main = MainController())
        main->OpenAppInStore();
    else
        engine::Debug::LogWarning("PopupUpdateNewVersion: no main controller to open the store page");
}

void PopupUpdateNewVersion::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(BtnUpdate);
}

}  // namespace Controllers
