/*
 * Loads and unloads scenes by name through the scene manager, with an optional deferred step that
 * makes the loaded scene active.
 */
#include "game/shell/scene_helper.h"

#include "engine/core/scene_manager.h"
#include "game/shell/call_after_delay.h"

namespace Controllers {

void SceneHelper::LoadScene(std::optional<std::string> s, bool additive, bool setActive) {
    const std::string name = s ? *s : engine::SceneManager::GetActiveScene().name();
    engine::SceneManager::LoadScene(name, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!setActive) return;
    // The name is captured by value, since LoadScene has returned by the time this runs.
    CallAfterDelay::Create(0, [name] {
        // The newest scene of that name is the one just loaded.
        engine::Scene loaded;
        // There is no early exit, so the last match wins: with scenes A, B, A and the name A,
        // index 2 is chosen.
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (engine::Scene at = engine::SceneManager::GetSceneAt(i); at.name() == name) loaded = at;
        engine::SceneManager::SetActiveScene(loaded);
    });
}

void SceneHelper::UnloadScene(std::string_view s) { engine::SceneManager::UnloadSceneAsync(s); }

}  // namespace Controllers
