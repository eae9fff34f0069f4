#pragma once
// The one-time introduction of automatic formation, due on entering the configured
// level until the player presses its `tryButton`, which records it as seen, grants
// three free formations and runs one at no cost on the level scene's battle controller.
#include "engine/ui/button.h"
#include "game/data/config/game_config.h"
#include "game/data/records/save_game_data.h"
#include "game/screen/popup_base.h"

namespace Puzzle {
class GameController;
}

namespace Controllers {

class PopupFomationShow final : public engine::ComponentOf<PopupFomationShow, PopupBase> {
public:
    static constexpr int FREE_FORMATIONS = 3;

    engine::Ref<engine::ui::Button> tryButton;

    // Not seen yet, formation enabled, and `level` (a level index) is levelEnableAutoFormat.
    static bool IsDue(const Puzzle::Data::SaveGameData& save, const Consts::GameConfig& config, int level);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // The battle controller of the level scene, through the main controller; none
    // without either.
    static Puzzle::GameController* Game();
};

}  // namespace Controllers
