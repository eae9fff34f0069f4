#include "game/scenes/game_scene.h"

namespace Scenes {

// Holds nothing yet: its HUD and level scene manager join when they exist.
void BuildGameScene() {}

}  // namespace Scenes
