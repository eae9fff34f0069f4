/*
 * Ties the debug button to the main controller's debug popup and keeps `content` in step with the
 * debug switches. Start applies the switches once and Update does so every frame, so a later
 * change needs no event. OpenPopup logs a warning when any link to the popup is absent.
 */
#include "game/debug/in_game_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/debug/debug_access.h"
#include "game/debug/popup_debug.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"

namespace Controllers {

void InGameDebug::Start() {
    if (Controllers::MainController* main = Controllers::MainController::Find(); main && !main->inGameDebugObj)
        main->inGameDebugObj = gameObject();
    // The listener captures this reference and not `this`, so a click does nothing once the
    // reference gives null.
    const engine::Ref<InGameDebug> self(this);
    if (debugButton)
        debugButton->onClick.Add([self] {
            if (InGameDebug* tool = self.get()) tool->OpenPopup();
        });
    ApplyAccess();
}

void InGameDebug::Update() { ApplyAccess(); }

void InGameDebug::ApplyAccess() {
    engine::GameObject* shown = content.get();
    if (!shown) return;
    const bool allowed = DebugAccess::InGameDebugAllowed();
    if (shown->activeSelf() != allowed) shown->SetActive(allowed);
}

void InGameDebug::OpenPopup() {
    Controllers::MainController* main = Controllers::MainController::Find();
    if (!main || !main->Popup || !main->Popup->PopupDebug) {
        engine::Debug::LogWarning("InGameDebug: no debug popup to open");
        return;
    }
    main->Popup->PopupDebug->Show();
}

void InGameDebug::RemapReferences(const engine::CloneMap& map) {
    map.Remap(content);
    map.Remap(debugButton);
}

}  // namespace Controllers
