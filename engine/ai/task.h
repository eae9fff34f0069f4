#pragma once
// A node of a behaviour tree. Leaves derive from Action or Conditional, inner nodes
// from Composite or Decorator; a game writes leaves by overriding the hooks:
//
//   class FindTarget : public engine::ai::Conditional {
//   public:
//       SharedGameObject target;      // bound to a tree variable: {"var": "Target"} in the asset
//       float range = 10;             // set from the asset: "range": 5
//   protected:
//       void OnAwake() override { seeker_ = GetComponent<Seeker>(); }
//       TaskStatus OnUpdate() override {
//           target = seeker_ ? seeker_->Nearest(range) : nullptr;
//           if (!target.Value()) Owner()->SendEvent("Complete");
//           return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
//       }
//   private:
//       Ref<Seeker> seeker_;          // a component of the tree's own object
//   };
//   TaskRegistry::Register<FindTarget>("FindTarget")
//       .Field("target", &FindTarget::target).Field("range", &FindTarget::range);
//
// Hooks, in order:
//   OnAwake   once, when the tree is built (after its fields are bound), parents first;
//   OnStart   each time the task begins running (its first tick, and every tick after it finished);
//   OnUpdate  every tick while it runs: Success, Failure or Running;
//   OnEnd     when it finished (Success or Failure) or was stopped while Running (children
//             before parents; during a stop status() reads Inactive).
// Tick and Abort are the only ways in, so every task gets the same order of calls.
//
// A task belongs to one tree, which belongs to the BehaviorTree component on a
// GameObject: Owner() and gameObject() outlive the task. Hold anything else, even
// other components of the same object, as Ref.
#include <cstddef>
#include <string>

#include "engine/ai/task_status.h"
#include "engine/core/game_object.h"

namespace engine::ai {

class BehaviorTree;
class Blackboard;
template <class T>
class SharedVariable;

class Task {
public:
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // One tick: OnStart when the task was not running, then OnUpdate, then OnEnd when it
    // finished. While the owner is stopping (see BehaviorTree::IsStopping) a running
    // task reports Running untouched and one not running reports Failure without starting.
    TaskStatus Tick();
    // Stops a running task and its running children, calling their OnEnd (children
    // first). Nothing happens when the task is not running.
    void Abort();
    // Wakes this task and its children, once, after the tree is built: binds the
    // SharedVariable fields registered with TaskRegistry, then calls OnAwake.
    // `owner` may be null for a tree ticked on its own (tests); `variables` may be null too.
    void Initialize(BehaviorTree* owner, Blackboard* variables);

    TaskStatus status() const { return status_; }
    bool IsRunning() const { return status_ == TaskStatus::Running; }
    // The asset's "name", else the registered type name, else the C++ class name.
    const std::string& name() const;
    void SetName(std::string name) { name_ = std::move(name); }

    virtual size_t childCount() const { return 0; }
    virtual Task* childAt(size_t /*index*/) const { return nullptr; }

    // What the task works on.
    BehaviorTree* Owner() const { return owner_; }
    Blackboard* variables() const { return variables_; }
    GameObject* gameObject() const;
    Transform* transform() const;
    template <class T>
    T* GetComponent() const {
        GameObject* go = gameObject();
        return go ? go->GetComponent<T>() : nullptr;
    }

protected:
    Task() = default;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() = 0;
    virtual void OnEnd() {}

    // Binds a SharedVariable field that is not registered with TaskRegistry (call it
    // from OnAwake). False when the tree's variable has another type.
    template <class T>
    bool BindVariable(SharedVariable<T>& field);

private:
    BehaviorTree* owner_ = nullptr;
    Blackboard* variables_ = nullptr;
    TaskStatus status_ = TaskStatus::Inactive;
    mutable std::string name_;
};

}  // namespace engine::ai

#include "engine/ai/blackboard.h"

namespace engine::ai {
template <class T>
bool Task::BindVariable(SharedVariable<T>& field) {
    return variables_ ? variables_->Bind(field) : !field.IsShared();
}
}  // namespace engine::ai
