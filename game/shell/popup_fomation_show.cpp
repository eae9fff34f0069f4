#include "game/shell/popup_fomation_show.h"

#include "game/battle/game_controller.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/shell/i_app_parts.h"

namespace Controllers {

bool PopupFomationShow::IsDue(const Puzzle::Data::SaveGameData& save, const Consts::GameConfig& config, int level) {
    // The level must be equal: with levelEnableAutoFormat at 7, index 8 gives false even when
    // unseen.
    return !save.showFormat && config.enableAutoFormat && level == config.levelEnableAutoFormat;
}

void PopupFomationShow::Start() {
    PopupBase::Start();
    if (!tryButton) return;
    tryButton->onClick.Add([this] {
        // The grant and the free run's grid in one write.
        Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::Introduction, [](auto& records) {
            records.SaveGameData.showFormat = true;
            records.SaveGameData.formatFreeCount = FREE_FORMATIONS;
            // The free run does not count; the badge shows the three uses left at once.
            if (Puzzle::GameController* game = Game()) {
                game->AutoFormation();
                game->UpdateFormationFreeCount();
            }
        });
        Hide();
    });
}

Puzzle::GameController* PopupFomationShow::Game() { return IAppParts::FindBattle(); }

void PopupFomationShow::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(tryButton);
}

}  // namespace Controllers
