#pragma once
// The component that runs a behaviour tree on its GameObject.
//
//   auto* ai = unit->AddComponent<BehaviorTree>();
//   ai->SetAssetName("UnitAI");             // or SetAsset(TreeAsset::Load("UnitAI")), or SetTreeFactory(fn)
//   ai->SetVariable("Target", enemyObject); // stored as Ref<GameObject>
//   ai->EnableBehavior();
//   ...
//   ai->SendEvent("Complete");
//
// Running. The behaviour starts when the component is enabled with `startWhenEnabled`
// (default on), or on EnableBehavior() (which also enables the component). The tree is
// built on the first tick after that, so every component of the object exists when the
// tasks wake; building loads a named asset, declares its variables, makes the tasks and
// initialises them (fields bound, OnAwake). A started behaviour ticks its root once per
// frame in Update. When the root finishes, OnBehaviorEnd is called and, with
// `restartWhenComplete` (default on), the root starts again on the next tick; otherwise
// the behaviour stops. DisableBehavior(), disabling the component and deactivating the
// object stop it: the running branch is stopped (OnEnd of each running task, innermost
// first) and events and listeners are dropped; a later start begins again at the root
// with the same tasks (OnAwake does not run again) and the same variable values.
//
// Stopping, or changing the tree, from inside a tick (a task calling DisableBehavior on
// its own tree) takes effect when that tick returns: meanwhile tasks not yet running are
// not started (they report Failure) and running ones are left for the stop to end.
//
// Events. SendEvent delivers at once to the tasks listening for that name
// (HasReceivedEvent, or any task via RegisterEvent). An event nobody listens to is kept
// until the end of the next tick and handed to a listener that registers meanwhile, so
// a task that fails while sending an event and a sibling that reacts to it in the same
// or the next tick work together. A stopped behaviour ignores events.
//
// Errors. A task that throws is logged and its tree stopped. A tree that cannot be
// built (unusable asset, factory giving nothing) is logged once and nothing runs until
// the source changes.
//
// `startWhenEnabled` is read in OnEnable, which AddComponent on an active object runs
// at once: set it inside a build (scene builder, template) or on an inactive object.
//
// Copies (Instantiate) take the tree source, the flags, a pending EnableBehavior and
// the variable values (references into the copied objects follow the copy), but not
// OnBehaviorEnd; each copy builds its own tasks.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ai/blackboard.h"
#include "engine/ai/task.h"
#include "engine/ai/tree_asset.h"
#include "engine/ai/tree_event.h"
#include "engine/core/component.h"

namespace engine::ai {

class BehaviorTree : public ComponentOf<BehaviorTree> {
public:
    using TreeFactory = std::function<std::unique_ptr<Task>()>;
    using EventListener = std::function<void(const TreeEvent&)>;

    BehaviorTree() = default;
    BehaviorTree(const BehaviorTree& other);
    ~BehaviorTree() override;

    bool startWhenEnabled = true;
    bool restartWhenComplete = true;
    // Called each time the root finishes, with its result.
    std::function<void(BehaviorTree& tree, TaskStatus result)> OnBehaviorEnd;

    // What to run. Each replaces the others and the built tree; a started behaviour
    // goes on with the new tree from the next tick.
    void SetAssetName(std::string resourceName);  // loaded from content/ when the tree is built
    void SetAsset(std::shared_ptr<const TreeAsset> asset);
    void SetTreeFactory(TreeFactory factory);  // a tree made in code; called once per build
    const std::string& assetName() const { return assetName_; }
    const std::shared_ptr<const TreeAsset>& asset() const { return asset_; }

    void EnableBehavior();
    void DisableBehavior();
    // Started and not stopped (a tree that finished without restarting is not running).
    bool IsRunning() const { return running_; }
    // True while a stop or a change of tree asked for inside the current tick waits.
    bool IsStopping() const { return stopPending_ || replacePending_; }
    // The last result of the root (Inactive before the first tick and after a stop).
    TaskStatus ExecutionStatus() const { return status_; }
    // One tick now, when started (Update calls it once per frame).
    void Tick();

    // Shared variables (see Blackboard for how values are stored).
    template <class T>
    bool SetVariable(std::string_view name, T&& value) {
        return variables_.Set(name, std::forward<T>(value));
    }
    template <class T>
    std::optional<T> GetVariable(std::string_view name) const {
        return variables_.Get<T>(name);
    }
    Blackboard& variables() { return variables_; }
    const Blackboard& variables() const { return variables_; }

    void SendEvent(std::string_view eventName, std::any argument = {});
    // Calls `listener` for each event of that name until unregistered or the behaviour
    // stops; events kept from before are delivered at once. Returns an id (never 0).
    int RegisterEvent(std::string eventName, const EventListener& listener);
    void UnregisterEvent(int id);
    bool IsListening(int id) const;

    // The built tree (null before the first tick).
    Task* root() const { return root_.get(); }
    // The first task, depth-first, with this name and type.
    template <class T = Task>
    T* FindTask(std::string_view taskName) const {
        return root_ ? FindIn<T>(*root_, taskName) : nullptr;
    }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Listener {
        int id;
        std::string eventName;
        EventListener fn;
    };
    struct KeptEvent {
        TreeEvent event;
        int64_t keepThroughTick;
    };

    void StartBehavior();
    void StopBehavior();
    void ReplaceTree();
    bool EnsureBuilt();
    void ClearEvents();
    std::string Describe() const;

    template <class T>
    static T* FindIn(Task& task, std::string_view taskName) {
        if (task.name() == taskName)
            if (T* found = dynamic_cast<T*>(&task)) return found;
        for (size_t i = 0, n = task.childCount(); i < n; ++i)
            if (Task* child = task.childAt(i))
                if (T* found = FindIn<T>(*child, taskName)) return found;
        return nullptr;
    }

    // Source of the tree.
    std::string assetName_;
    std::shared_ptr<const TreeAsset> asset_;
    TreeFactory factory_;

    // Declared before the tasks, which point into it, so it is destroyed after them.
    Blackboard variables_;
    std::vector<Listener> listeners_;
    std::vector<KeptEvent> kept_;
    std::unique_ptr<Task> root_;

    TaskStatus status_ = TaskStatus::Inactive;
    bool running_ = false;
    bool startRequested_ = false;
    bool buildFailed_ = false;
    bool ticking_ = false;
    bool stopPending_ = false;
    bool replacePending_ = false;
    int64_t tickIndex_ = 0;
    uint64_t eventSequence_ = 0;
    int nextListenerId_ = 1;
};

}  // namespace engine::ai
