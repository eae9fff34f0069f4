/*
 * Hands the building of "Game" straight to the HUD's builder.
 */
#include "game/scenes/game_scene.h"

#include "game/scenes/hud_scene.h"

namespace Scenes {

void BuildGameScene() { BuildGameHud(); }

}  // namespace Scenes
