/*
 * Runs the update prompt: Start wires the button to OpenStore, which calls the shared store entry
 * and logs a warning when that entry is empty. The popup stays open afterwards.
 */
#include "game/services/prompts/popup_update_new_version.h"

#include "engine/core/log.h"
#include "game/services/game_services.h"

namespace Controllers {

void PopupUpdateNewVersion::Start() {
    PopupBase::Start();
    // Checked on each press, so a popup already gone is not used.
    const engine::Ref<PopupUpdateNewVersion> self(this);
    if (BtnUpdate)
        BtnUpdate->onClick.Add([self] {
            if (PopupUpdateNewVersion* popup = self.get()) popup->OpenStore();
        });
}

void PopupUpdateNewVersion::OpenStore() {
    if (const auto& open = Puzzle::GameServices::Current().OpenStorePage) open();
    else engine::Debug::LogWarning("PopupUpdateNewVersion: no store page to open");
}

void PopupUpdateNewVersion::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(BtnUpdate);
}

}  // namespace Controllers
