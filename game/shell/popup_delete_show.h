#pragma once
// The one-time introduction of delete mode, due on entering the configured level until
// the player presses its `tryButton` (which records it as seen).
#include "engine/ui/button.h"
#include "game/data/config/game_config.h"
#include "game/data/records/save_game_data.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupDeleteShow final : public engine::ComponentOf<PopupDeleteShow, PopupBase> {
public:
    engine::Ref<engine::ui::Button> tryButton;

    // Not seen yet, delete mode enabled, and `level` (a level index) is levelEnableDelete.
    static bool IsDue(const Puzzle::Data::SaveGameData& save, const Consts::GameConfig& config, int level);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
