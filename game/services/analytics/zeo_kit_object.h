#pragma once
// The service kit's persistent scene object "ZeoMOD", found among the loaded roots or
// created (and kept across scene loads) on first use, once per engine. The kit's
// components (ZeoAnalytics, ZeoTokenAttribution, EventLevelPlay, and ZeoMOD itself) live
// on it; ZeoMOD's start-up should take its object from here so that there is one.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace Zeo::MOD {

class ZeoKitObject final : public engine::EngineService {
public:
    static constexpr const char* OBJECT_NAME = "ZeoMOD";

    static engine::GameObject& Get();

    // The component of type T on the kit object, added when missing.
    template <class T>
    static T& Component() {
        engine::GameObject& go = Get();
        if (T* found = go.GetComponent<T>()) return *found;
        return *go.AddComponent<T>();
    }
    // The component of type T on the kit object; none when the object or the component
    // does not exist (creates nothing).
    template <class T>
    static T* Find() {
        engine::GameObject* go = FindObject();
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
    static engine::GameObject* FindObject();
    engine::Ref<engine::GameObject> object_;
};

}  // namespace Zeo::MOD
