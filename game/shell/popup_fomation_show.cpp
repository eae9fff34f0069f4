/*
 * Tests whether the formation introduction is due, and lets the try button record it as seen and
 * set the free count in the same save.
 */
#include "game/shell/popup_fomation_show.h"

#include "game/data/records/data_manager.h"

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
        auto& save = Puzzle::Data::DataManager::Instance().SaveGameData;
        save.showFormat = true;
        // Assigned, not added: a save holding 1 free formation ends with 3, not 4.
        save.formatFreeCount = FREE_FORMATIONS;
        // Not yet here: the free run of the battle controller's AutoFormation (Game).
        Hide();
    });
}

void PopupFomationShow::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(tryButton);
}

}  // namespace Controllers
