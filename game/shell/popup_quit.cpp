/*
 * Ends the application from the quit button; the handler captures nothing, so it does not depend
 * on the popup.
 */
#include "game/shell/popup_quit.h"

#include "engine/core/application.h"

namespace Controllers {

void PopupQuit::Start() {
    PopupBase::Start();
    if (!BtnQuit) return;
    BtnQuit->onClick.Add([] { engine::Application::Quit(); });
}

void PopupQuit::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(BtnQuit);
}

}  // namespace Controllers
