/*
 * Creates an object tagged "MainCamera", puts an engine camera on it and returns it.
 */
#include "main_camera.h"

#include "engine/render/camera.h"

namespace kestrel::test {

engine::GameObject* MakeMainCamera() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    return cam;
}

}  // namespace kestrel::test
