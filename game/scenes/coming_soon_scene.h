#pragma once
// "LevelComingSoon": loaded once the player has passed the last level of the table. A
// sky, and a notice that the levels are finished for now; the HUD stays above it with
// the gem box and the title.
namespace Scenes {

inline constexpr const char* COMING_SOON_SCENE = "LevelComingSoon";

void BuildComingSoonScene();
// Registers "LevelComingSoon" with the running engine's scene manager.
void RegisterComingSoonScene();

}  // namespace Scenes
