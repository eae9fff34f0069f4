#pragma once
// Owns every GameObject and drives the component lifecycle: creation, activation,
// the Start / Update / LateUpdate passes and deferred destruction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Component;
class Transform;

class World {
public:
    World();
    World(const World&) = delete;
    ~World();

    static World& Current();

    GameObject* CreateObject(std::string name, Transform* parent, bool asTemplate);

    // Roots of the loaded scenes (not templates), in creation order, until `f` returns false.
    template <class F>
    void ForEachRoot(F&& f);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Lifecycle.
    void RegisterComponent(Component& c);
    void SyncLifecycle(GameObject& go);
    void SyncComponent(Component& c);
    void OnParentChanged(GameObject& go);
    void SetActive(GameObject& go, bool active);

    // While a build is open (scene builders, templates, Instantiate), Awake and
    // OnEnable wait until the outermost build closes, so builders can set fields first.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    void Destroy(GameObject& go);
    void Destroy(Component& c);
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& c);

    // Scenes: new objects go to `targetScene`.
    int targetScene() const { return targetScene_; }
    void SetTargetScene(int handle) { targetScene_ = handle; }
    void MoveRootToScene(GameObject& root, int sceneHandle);
    // Destroys every object of a scene at once.
    void DestroyScene(int sceneHandle);
    void DestroyAll();

    // Frame passes.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroys();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    size_t objectCount() const { return objects_.size(); }

private:
    void MarkDestroyed(GameObject& go);
    void MarkDestroyed(Component& c);
    void Teardown(GameObject& go);
    void Teardown(Component& c);
    void FreeMarked();
    void SetSceneRecursive(GameObject& go, int handle, bool asTemplate);
    void UpdateActiveInHierarchy(GameObject& go, bool parentActive);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;
    // The components whose type overrides Update / LateUpdate, in registration order:
    // the frame passes walk these, not the thousands of UI and template components.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    // Beside each list, one byte per entry: 0 once a pass found the component not due
    // (not started, not enabled, or destroyed). It turns 1 again where started_ or
    // enabledCalled_ is set, so a pass skips the pooled and inactive components without
    // touching their memory and still calls exactly those it called before.
    std::vector<uint8_t> updateLive_;
    std::vector<uint8_t> lateUpdateLive_;
    void MarkDue(Component& c);
    std::vector<Ref<Component>> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Ref<GameObject>> buildPending_;
    int buildDepth_ = 0;
    int targetScene_ = 0;
    uint64_t nextSerial_ = 1;
    bool behavioursHaveHoles_ = false;
    bool objectsHaveHoles_ = false;
};

// Opens a build for its lifetime (see World::BeginBuild).
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
bool IsSceneLoaded(int sceneHandle);

template <class F>
void World::ForEachRoot(F&& f) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go || !go->alive() || go->isTemplate() || go->transform().parent()) continue;
        if (!IsSceneLoaded(go->sceneHandle())) continue;
        if (!f(*go)) return;
    }
}
}  // namespace engine
