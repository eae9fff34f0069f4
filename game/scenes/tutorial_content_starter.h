#pragma once
// Starts the level's tutorials the way the battle controller's start-up asks for: once
// both teams stand, 0.25 s of unscaled time later, and only with the persistent main
// controller (a level scene opened on its own runs none), through
// TutorialManager::CheckTutorial(UserData.CurrentLevel). A tutorial already run is not
// run again, so a second call from the battle controller changes nothing.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/battle/game_controller.h"

namespace Scenes {

class TutorialContentStarter final : public engine::ComponentOf<TutorialContentStarter> {
public:
    static constexpr float DELAY = 0.25f;

    engine::Ref<Puzzle::GameController> game;  // set in the scene

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine StartWhenTeamsStand();
};

}  // namespace Scenes
