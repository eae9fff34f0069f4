/*
 * Resolves the kit's shared scene object through a reference cached per engine, then through a
 * search by path, and creates it only when both miss.
 */
#include "game/services/analytics/zeo_kit_object.h"

namespace Zeo::MOD {

engine::GameObject* ZeoKitObject::FindObject() {
    auto& self = engine::Engine::Current().Service<ZeoKitObject>();
    if (engine::GameObject* go = self.object_.get()) return go;
    // A miss stores null, so the next call searches again.
    engine::GameObject* go = engine::GameObject::Find(std::string("/") + OBJECT_NAME);
    self.object_ = go;
    return go;
}

engine::GameObject& ZeoKitObject::Get() {
    if (engine::GameObject* go = FindObject()) return *go;
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(go);
    engine::Engine::Current().Service<ZeoKitObject>().object_ = go;
    return *go;
}

}  // namespace Zeo::MOD
