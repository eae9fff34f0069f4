/*
 * Pairs each battle scene's name with the function that builds it in the engine's scene manager,
 * so that the scene can be loaded by name.
 */
#include "game/scenes/battle_scenes.h"

#include "engine/core/scene_manager.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/level_scene.h"

namespace Scenes {

void RegisterBattleScenes() {
    engine::SceneManager::Register(LEVEL_BASE_SCENE, BuildLevelBaseScene);
    engine::SceneManager::Register(LEVEL_BOSS_SCENE, BuildLevelBossScene);
    engine::SceneManager::Register(LEVEL_COMING_SOON_SCENE, BuildLevelComingSoonScene);
    engine::SceneManager::Register(DEMO_SCENE, BuildDemoScene);
}

}  // namespace Scenes
