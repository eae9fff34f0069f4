#pragma once
// The persistent half of "Game": what the scene adds for the whole run.
//
//   UnitManager, EnvironmentManager   (when not yet made: the catalogue and the maps)
//   LevelSceneManager                 (loads the level scenes)
//   UIGameController                  (canvas above the level scenes, below the popups)
//       BtnSetting, BtnCollection     top left
//       LevelTitle                    top centre
//       GemBox (gemValue)             top right
//       levelProgress                 leftTheme, levels (10 x LevelStatus), rightTheme
//       FakeLoading                   the loading cover, over everything of the HUD
//
// and the pooled floating number "FloatGem" the battle spawns on every hit.
namespace Controllers {
class LevelSceneManager;
class UIGameController;
}  // namespace Controllers

namespace engine {
class GameObject;
}

namespace Scenes {

inline constexpr int HUD_SORTING_ORDER = 50;
// Above the popups (drawn at 100).
inline constexpr int GEM_FLY_SORTING_ORDER = 150;

// Adds all of the above to the scene being built.
void BuildGameHud();

Controllers::UIGameController* BuildUIGameController();
Controllers::LevelSceneManager* BuildLevelSceneManager();
// The "FloatGem" template, registered with the object pool (again: replaces it).
engine::GameObject* RegisterFloatGem();

}  // namespace Scenes
