/*
 * Keeps the shared flag in step with the popup's visibility.
 */
#include "game/shell/popup_no_internet.h"

#include "game/common/game_info.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/i_app_parts.h"

namespace Controllers {

void PopupNoInternet::Show() {
    PopupBase::Show();
    GameInfo::SetIsPopupNoInternetShow(true);
}

void PopupNoInternet::Hide() {
    PopupBase::Hide();
    GameInfo::SetIsPopupNoInternetShow(false);
}

void PopupNoInternet::OnOk() {
    // Hiding comes first because it clears the flag; in the other order, Hide would close the
    // popup that the check had just reopened.
    Hide();
    if (LevelSceneManager* levels = IAppParts::FindLevels()) levels->CheckInternet();
}

void PopupNoInternet::Start() {
    PopupBase::Start();
    if (BtnOk) BtnOk->onClick.Add([this] { OnOk(); });
}

void PopupNoInternet::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(BtnOk);
}

}  // namespace Controllers
