/*
 * Attaches the press animation to the buttons present at start, and again after each scene load
 * through a listener held until destruction.
 */
#include "game/screen/button_press_scale_installer.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "game/screen/button_press_scale.h"

namespace Components {

void ButtonPressScaleInstaller::Start() {
    ButtonPressScale::AttachToAllLoaded();
    _sceneLoadedListener = engine::SceneManager::sceneLoaded().Add(
        [](engine::Scene, engine::LoadSceneMode) { ButtonPressScale::AttachToAllLoaded(); });
}

void ButtonPressScaleInstaller::OnDestroy() {
    // Zero means there is no listener to remove, as when Start never ran.
    if (_sceneLoadedListener && engine::Engine::HasCurrent())
        engine::SceneManager::sceneLoaded().Remove(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

}  // namespace Components
