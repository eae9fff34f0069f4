/*
 * Decides when the delete-mode introduction is due and commits the seen flag before the popup
 * hides, so the next IsDue on that save answers false.
 */
#include "game/shell/popup_delete_show.h"

#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"

namespace Controllers {

bool PopupDeleteShow::IsDue(const Puzzle::Data::SaveGameData& save, const Consts::GameConfig& config, int level) {
    // The level must match exactly: with levelEnableDelete at 5, level 6 is not due even if the
    // introduction was never seen.
    return !save.showDelete && config.enableDelete && level == config.levelEnableDelete;
}

void PopupDeleteShow::Start() {
    PopupBase::Start();
    if (!tryButton) return;
    tryButton->onClick.Add([this] {
        Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::Introduction,
                                                        [](auto& records) { records.SaveGameData.showDelete = true; });
        Hide();
    });
}

void PopupDeleteShow::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(tryButton);
}

}  // namespace Controllers
