#pragma once
// "Game": the scene "Loading" activates. It will hold the HUD and the level scene
// manager, which register themselves with the main controller and stay for the run.
namespace Scenes {

inline constexpr const char* GAME_SCENE = "Game";

void BuildGameScene();

}  // namespace Scenes
