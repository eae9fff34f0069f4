/*
 * Keeps the table of scenes and a queue of requested loads and unloads, and carries the queue out
 * once per call of ProcessLoads. Requests only append to pending_; ProcessLoads takes them from
 * the front, so scenes change there rather than inside the caller's code. Unload destroys a
 * scene's objects and drops its record, while Activate adds a record, runs the registered builder
 * and announces the result. The active handle and the World's target scene are kept in step, both
 * here and in SetActiveScene. The static functions reach this state through the current engine.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

bool IsSceneLoaded(int handle) { return SceneManager::Instance().IsLoaded(handle); }

// --- Scene ------------------------------------------------------------------------

bool Scene::IsValid() const {
    // A handle without a record gives an empty name, so validity is tested by name. The
    // DontDestroyOnLoad scene has no record in scenes_ and is let through by its handle.
    return handle == SceneManager::kDontDestroyOnLoadHandle || !SceneManager::Instance().NameOf(handle).empty();
}
bool Scene::isLoaded() const { return SceneManager::Instance().IsLoaded(handle); }
std::string Scene::name() const { return SceneManager::Instance().NameOf(handle); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    const int h = handle;
    World::Current().ForEachRoot([&](GameObject& go) {
        if (go.sceneHandle() == h) roots.push_back(&go);
        return true;
    });
    return roots;
}

// --- SceneManager -------------------------------------------------------------------

SceneManager::SceneManager() { scenes_.push_back({0, "Untitled", true}); }

SceneManager& SceneManager::Instance() { return Engine::Current().scenes(); }

// Registering a name again replaces its builder in place, so names stay unique and keep their
// order of first registration.
void SceneManager::Register(std::string name, Builder builder) {
    auto& b = Instance().builders_;
    for (auto& [n, fn] : b)
        if (n == name) {
            fn = std::move(builder);
            return;
        }
    b.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) {
    for (auto& [n, fn] : Instance().builders_)
        if (n == name) return true;
    return false;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& [n, fn] : Instance().builders_) names.push_back(n);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(std::string_view name, LoadSceneMode mode, int frames) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered (unknown scene name)");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = std::string(name);
    op->mode_ = mode;
    op->framesToLoad_ = frames;
    pending_.push_back(op);
    return op;
}

// The operation is not handed out, so nothing can clear its allowSceneActivation. With 0 frames it
// is ready as soon as it reaches the front of the queue.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { Instance().Enqueue(name, mode, 0); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    SceneManager& sm = Instance();
    return sm.Enqueue(name, mode, sm.backgroundFrames_);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    SceneManager& sm = Instance();
    if (!sm.IsLoaded(scene.handle) || scene.handle == kDontDestroyOnLoadHandle) {
        Debug::LogWarning("UnloadSceneAsync: the scene is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->unload_ = true;
    op->unloadHandle_ = scene.handle;
    sm.pending_.push_back(op);
    return op;
}

// An unknown name gives the default handle -1, which is not loaded, so the overload above logs the
// warning and returns null.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::GetActiveScene() { return {Instance().activeHandle_}; }

bool SceneManager::SetActiveScene(Scene scene) {
    SceneManager& sm = Instance();
    if (!sm.IsLoaded(scene.handle) || scene.handle == kDontDestroyOnLoadHandle) return false;
    sm.activeHandle_ = scene.handle;
    World::Current().SetTargetScene(scene.handle);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& r : Instance().scenes_)
        if (r.loaded && r.name == name) return {r.handle};
    return {};
}

int SceneManager::sceneCount() {
    const auto& s = Instance().scenes_;
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](const Record& r) { return r.loaded; }));
}

Scene SceneManager::GetSceneAt(int index) {
    // The index counts loaded records only, because index-- runs only when r.loaded holds. With
    // index 1 the first loaded record takes it to 0 and the second is returned. A negative or too
    // large index gives the default Scene.
    for (const auto& r : Instance().scenes_)
        if (r.loaded && index-- == 0) return {r.handle};
    return {};
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Instance().sceneLoaded_; }
Event<Scene>& SceneManager::sceneUnloaded() { return Instance().sceneUnloaded_; }
// Zero is allowed: ProcessLoads then skips the progress step and so never divides by it. Loads
// already queued keep the count they were given.
void SceneManager::SetBackgroundLoadFrames(int frames) { Instance().backgroundFrames_ = std::max(0, frames); }

SceneManager::Record* SceneManager::Find(int handle) {
    for (auto& r : scenes_)
        if (r.handle == handle) return &r;
    return nullptr;
}

const SceneManager::Record* SceneManager::Find(int handle) const {
    for (const auto& r : scenes_)
        if (r.handle == handle) return &r;
    return nullptr;
}

bool SceneManager::IsLoaded(int handle) const {
    if (handle == kDontDestroyOnLoadHandle) return true;
    const Record* r = Find(handle);
    return r && r->loaded;
}

std::string SceneManager::NameOf(int handle) const {
    if (handle == kDontDestroyOnLoadHandle) return "DontDestroyOnLoad";
    const Record* r = Find(handle);
    return r ? r->name : std::string();
}

// Checked again here because the scene may have gone between the request and its turn. The objects
// are destroyed while the record still counts as loaded. sceneUnloaded listeners then see it as
// not loaded but can still read its name, since the record is erased last.
void SceneManager::Unload(int handle) {
    Record* r = Find(handle);
    if (!r || !r->loaded) return;
    World::Current().DestroyScene(handle);
    r->loaded = false;
    sceneUnloaded_.Invoke(Scene{handle});
    std::erase_if(scenes_, [](const Record& rec) { return !rec.loaded; });
}

void SceneManager::Activate(AsyncOperation& op) {
    World& world = World::Current();
    if (op.mode_ == LoadSceneMode::Single) {
        // The handles are gathered first because Unload erases from scenes_, which would break a
        // loop running over it.
        std::vector<int> loaded;
        for (const auto& r : scenes_)
            if (r.loaded) loaded.push_back(r.handle);
        for (int h : loaded) Unload(h);
    }
    const int handle = nextHandle_++;
    scenes_.push_back({handle, op.sceneName_, false});
    Builder builder;
    // The builder is copied, so registering scenes while it runs cannot replace or move the
    // function being executed.
    for (auto& [n, fn] : builders_)
        if (n == op.sceneName_) builder = fn;
    const int previousTarget = world.targetScene();
    world.SetTargetScene(handle);
    {
        BuildScope scope;
        if (builder) builder();
        // The scene counts as loaded before Awake and OnEnable run for its objects.
        if (Record* r = Find(handle)) r->loaded = true;
        // Set before the scope closes: an additive scene gives the target back to the scene that
        // had it, so only what its builder creates is aimed at the new one.
        world.SetTargetScene(op.mode_ == LoadSceneMode::Single ? handle : previousTarget);
    }
    // An additive load normally leaves the active scene alone. It takes over only when the active
    // handle no longer names a loaded scene, as after the last scene was unloaded.
    if (op.mode_ == LoadSceneMode::Single || !IsLoaded(activeHandle_)) {
        activeHandle_ = handle;
    }
    world.SetTargetScene(activeHandle_);
    // The operation is marked finished before anyone is told, so sceneLoaded listeners and then
    // the completed callback both find progress 1 and isDone true.
    op.progress = 1;
    op.isDone = true;
    sceneLoaded_.Invoke(Scene{handle}, op.mode_);
    if (op.completed) op.completed(op);
}

void SceneManager::ProcessLoads() {
    // Operations complete in order; one held back at 0.9 holds back those behind it.
    while (!pending_.empty()) {
        // The copied pointer keeps the operation alive after it leaves the queue, when the caller
        // may hold no reference. It is removed before its work runs, so callbacks can queue new
        // requests without disturbing the entry being handled.
        std::shared_ptr<AsyncOperation> op = pending_.front();
        if (op->unload_) {
            pending_.erase(pending_.begin());
            Unload(op->unloadHandle_);
            // When the active scene was the one unloaded, the oldest remaining record takes its
            // place.
            if (!IsLoaded(activeHandle_) && !scenes_.empty()) activeHandle_ = scenes_.front().handle;
            World::Current().SetTargetScene(activeHandle_);
            op->progress = 1;
            op->isDone = true;
            if (op->completed) op->completed(*op);
            continue;
        }
        if (op->framesElapsed_ < op->framesToLoad_) {
            ++op->framesElapsed_;
            // With 8 frames the first call gives 0.9 * 1 / 8 = 0.1125 and the eighth gives 0.9.
            // That eighth call passes the next test and can activate at once.
            op->progress = 0.9f * static_cast<float>(op->framesElapsed_) / static_cast<float>(op->framesToLoad_);
        }
        if (op->framesElapsed_ < op->framesToLoad_) break;
        op->progress = 0.9f;
        // The operation stays at the front with progress 0.9 and is tried again on the next call.
        if (!op->allowSceneActivation) break;
        pending_.erase(pending_.begin());
        Activate(*op);
        break;  // one activation per frame
    }
    // Later background loads keep reading while the first waits.
    for (size_t i = 1; i < pending_.size(); ++i) {
        auto& op = pending_[i];
        if (!op->unload_ && op->framesElapsed_ < op->framesToLoad_) {
            ++op->framesElapsed_;
            op->progress = 0.9f * static_cast<float>(op->framesElapsed_) / static_cast<float>(op->framesToLoad_);
        }
    }
}

}  // namespace engine
