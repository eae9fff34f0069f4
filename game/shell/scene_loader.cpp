/*
 * Starts a coroutine that adds the listed scenes without changing which one is active.
 */
#include "game/shell/scene_loader.h"

#include "game/shell/scene_helper.h"

namespace Controllers {

void SceneLoader::Start() { StartCoroutine(LoadAll()); }

engine::Routine SceneLoader::LoadAll() {
    // A copy, because the routine pauses inside the loop and a change to the member meanwhile
    // could invalidate the iteration.
    const std::vector<std::string> names = additiveScenes;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        SceneHelper::LoadScene(name, true, false);
        co_await engine::NextFrame{};
    }
}

}  // namespace Controllers
