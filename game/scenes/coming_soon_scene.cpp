/*
 * Builds a still scene of a camera with a plain sky colour and one canvas with a notice, and
 * registers its builder under the scene's name.
 */
#include "game/scenes/coming_soon_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/shell/shell_ui.h"

namespace Scenes {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

void BuildComingSoonScene() {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    // The scene holds no sky or ground objects, so the clear colour is the whole background; the
    // panel's alpha of 0.82 lets a little of it through.
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.56f, 0.80f, 0.94f, 1});

    RectTransform* canvas = Canvas("Canvas", 0);
    engine::ui::Image* panel = Box("ComingSoon", canvas, {900, 700}, {0, 0}, {0.09f, 0.11f, 0.17f, 0.82f});
    // The notice has nothing to press, so its panel stays out of pointer hits.
    panel->SetRaycastTarget(false);
    Label("Title", panel->rectTransform(), "COMING SOON", 110, {860, 170}, {0, 200}, Palette::Gold());
    Label("Body", panel->rectTransform(),
          "You have beaten every level there is for now. New battles are on their way: check back soon!", 50,
          {780, 300}, {0, -90}, Palette::Light());
}

void RegisterComingSoonScene() { engine::SceneManager::Register(COMING_SOON_SCENE, BuildComingSoonScene); }

}  // namespace Scenes
