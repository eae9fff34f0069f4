#include "game/game_setup.h"

#include "engine/core/scene_manager.h"
#include "game/scenes/battle_scenes.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/boss_templates.h"
#include "game/scenes/coming_soon_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/map_templates.h"
#include "game/scenes/offer_templates.h"
#include "game/scenes/prompt_popups.h"
#include "game/scenes/quit_popup.h"
#include "game/scenes/result_popups.h"
#include "game/scenes/reward_popups.h"
#include "game/scenes/setting_popup.h"
#include "game/scenes/unit_popups.h"
#include "game/scenes/unit_templates.h"

void RegisterGameTemplates() {
    Scenes::RegisterUnitTemplates();
    Scenes::RegisterBossTemplates();
    Scenes::RegisterMapTemplates();
    Scenes::RegisterOfferTemplates();
}

void RegisterGameScenes() {
    RegisterGameTemplates();
    engine::SceneManager::Register(Scenes::BOOT_SCENE, Scenes::BuildBootScene);
    engine::SceneManager::Register(Scenes::LOADING_SCENE, Scenes::BuildLoadingScene);
    engine::SceneManager::Register(Scenes::GAME_SCENE, Scenes::BuildGameScene);
    // The level scenes first: the shell's own "LevelComingSoon" replaces the battle one.
    Scenes::RegisterBattleScenes();
    Scenes::RegisterPopupBuilder(Scenes::BuildPopupSetting);
    Scenes::RegisterComingSoonScene();
    // Before the result popups, which draw over every other popup.
    Scenes::RegisterUnitPopups();
    Scenes::RegisterResultPopups();
    Scenes::RegisterRewardPopups();
    Scenes::RegisterPromptAndDebugPopups();
    // Last: the quit question draws over every other popup.
    Scenes::RegisterPopupBuilder(Scenes::BuildPopupQuit);
}

const char* FirstSceneName() { return Scenes::BOOT_SCENE; }
