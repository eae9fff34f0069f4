#pragma once
// Wiring the game into a running engine: the template and scene builders of the game,
// and the name of the scene a run starts with. Both registries belong to the engine, so
// every new engine is wired again.
//
//   engine::Engine eng(options);
//   RegisterGameScenes();
//   engine::SceneManager::LoadScene(FirstSceneName());

// Registers the builders of the game's templates (units, shots, effects, bosses, maps,
// offers) with the running engine's template registry.
void RegisterGameTemplates();

// Registers the game's templates and every scene builder of the game with the running
// engine.
void RegisterGameScenes();

// "Boot".
const char* FirstSceneName();
