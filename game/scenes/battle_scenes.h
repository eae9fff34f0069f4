#pragma once
// The scenes of the battle: the level scenes (level_scene.h) and the demonstration
// battle (demo_scene.h). The game's scene registration calls RegisterBattleScenes once
// per engine, before the first of them is loaded.
namespace Scenes {

inline constexpr const char* LEVEL_BASE_SCENE = "LevelBase";
inline constexpr const char* LEVEL_BOSS_SCENE = "LevelBoss";
inline constexpr const char* LEVEL_COMING_SOON_SCENE = "LevelComingSoon";
inline constexpr const char* DEMO_SCENE = "Demo";

// Registers "LevelBase", "LevelBoss", "LevelComingSoon" and "Demo" with the running
// engine's scene manager.
void RegisterBattleScenes();

}  // namespace Scenes
