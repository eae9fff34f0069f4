#pragma once
// Wiring the game into a running engine: the scene builders of the game, and the name
// of the scene a run starts with.
//
//   engine::Engine eng(options);
//   RegisterGameScenes();
//   engine::SceneManager::LoadScene(FirstSceneName());

// Registers every scene builder of the game with the running engine's scene manager.
void RegisterGameScenes();

// "Boot".
const char* FirstSceneName();
