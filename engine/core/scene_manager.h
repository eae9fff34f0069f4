#pragma once
// Scenes: a registry of builders by name, loads that replace or add, background loads
// whose activation can be held back, unloads, and the scene-loaded notice.
//
// A load requested in a frame completes at the "finish scene loads" step of the next
// frame; a background load advances its progress over a few frames, stops at 0.9 while
// `allowSceneActivation` is false, and activates (progress 1, isDone) once allowed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A handle to a scene (cheap to copy; reads as not loaded once unloaded).
struct Scene {
    int handle = -1;
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    friend bool operator==(const Scene&, const Scene&) = default;
};

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    // Called once when the operation is done.
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    bool unload_ = false;
    int unloadHandle_ = -1;
    int framesElapsed_ = 0;
    int framesToLoad_ = 0;
};

class SceneManager {
public:
    static constexpr int kDontDestroyOnLoadHandle = -2;

    SceneManager();
    SceneManager(const SceneManager&) = delete;

    // --- static interface over the running engine's scenes ----------------------
    using Builder = std::function<void()>;
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();

    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Returns none (and logs) for a scene that is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene GetSceneAt(int index);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();

    // Frames a background load takes to reach 0.9 (a stand-in for reading assets).
    static void SetBackgroundLoadFrames(int frames);

    static SceneManager& Instance();

    // --- engine side -------------------------------------------------------------
    // The frame's "finish scene loads" step.
    void ProcessLoads();
    bool IsLoaded(int handle) const;
    std::string NameOf(int handle) const;
    bool hasPendingOperations() const { return !pending_.empty(); }

private:
    struct Record {
        int handle;
        std::string name;
        bool loaded;
    };
    std::shared_ptr<AsyncOperation> Enqueue(std::string_view name, LoadSceneMode mode, int frames);
    void Activate(AsyncOperation& op);
    void Unload(int handle);
    Record* Find(int handle);
    const Record* Find(int handle) const;

    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<Record> scenes_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    Event<Scene, LoadSceneMode> sceneLoaded_;
    Event<Scene> sceneUnloaded_;
    int activeHandle_ = 0;
    int nextHandle_ = 1;
    int backgroundFrames_ = 8;
};

}  // namespace engine
