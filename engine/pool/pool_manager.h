#pragma once
// The engine's object pool (per engine). Spawning a template reuses one of its
// despawned instances and instantiates only when none is free; despawning deactivates
// an instance and keeps it for the next spawn. Templates can be registered by name
// ("FloatGem") with a number of instances made up front.
//
// Instances live under the root "PoolManager", kept across scene loads. An instance
// spawned under a scene object goes with that scene when it unloads; the pool notices
// the loss and instantiates a replacement when needed. Spawning runs OnEnable (and Awake
// the first time), despawning runs OnDisable. A spawn resets the instance's local scale
// to the template's and places it at the given world position and rotation.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class PoolManager final : public EngineService {
public:
    PoolManager() = default;
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    static PoolManager& Instance();

    // Pools `original` under `name` and makes instances until `preload` are free. A name
    // registered again with another template now spawns that template.
    bool RegisterTemplate(std::string_view name, const GameObject* original, int preload = 0);
    bool IsRegistered(std::string_view name) const;

    // A free instance of `original` (a new one when none is free), active, at `position`
    // and `rotation` (world), under `parent` or the pool's root. None when original is none.
    GameObject* Spawn(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
    // The same for the template registered under `name`; logs and returns none when unknown.
    GameObject* Spawn(std::string_view name, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
    // Spawns the object of a template's component and returns the instance's component.
    template <class T>
    requires std::is_base_of_v<Component, T> T* Spawn(const T* originalComponent, const Vector3& position,
                                                      const Quaternion& rotation, Transform* parent = nullptr) {
        if (!originalComponent) {
            LogMissingTemplate();
            return nullptr;
        }
        GameObject* go = Spawn(originalComponent->gameObject(), position, rotation, parent);
        return go ? go->template GetComponent<T>() : nullptr;
    }

    // Deactivates a spawned instance and keeps it. An object the pool did not make is
    // destroyed (with a warning); an instance already despawned is left alone.
    void Despawn(GameObject* instance);
    void Despawn(Component* componentOfInstance) {
        Despawn(componentOfInstance ? componentOfInstance->gameObject() : nullptr);
    }
    // Despawns every spawned instance of every pool.
    void DespawnAll();
    bool IsSpawned(const GameObject* instance) const;

    // Counters for tools and tests.
    int spawnedCount() const;
    int instanceCount() const;
    int64_t instantiatedTotal() const { return instantiated_; }
    Transform* root();

private:
    struct Slot {
        Ref<GameObject> object;
        bool spawned = false;
    };
    struct Pool {
        Ref<GameObject> original;
        Vector3 originalScale{1, 1, 1};
        std::vector<Slot> slots;
        std::vector<uint32_t> free;    // despawned slots
        std::vector<uint32_t> vacant;  // slots whose instance was destroyed elsewhere
    };
    struct Handle {
        uint32_t pool;
        uint32_t slot;
    };

    Pool* PoolFor(const GameObject* original, bool create);
    uint32_t PoolIndexFor(const GameObject* original, bool create);
    // A despawned, inactive instance under the root; none when the original is gone.
    int TakeFree(uint32_t poolIndex);
    int MakeInstance(uint32_t poolIndex);
    void Forget(uint32_t poolIndex, uint32_t slot);
    void PurgeDeadTemplates();
    GameObject* Activate(uint32_t poolIndex, uint32_t slot, const Vector3& position, const Quaternion& rotation,
                         Transform* parent);
    static void LogMissingTemplate();

    Ref<GameObject> root_;
    Ref<GameObject> stash_;  // inactive holder: new instances are made under it, so no Awake runs yet
    std::vector<Pool> pools_;
    std::unordered_map<ObjectId, uint32_t> byTemplate_;
    std::unordered_map<ObjectId, Handle> byInstance_;
    std::map<std::string, uint32_t, std::less<>> byName_;
    int64_t instantiated_ = 0;
};

}  // namespace engine
