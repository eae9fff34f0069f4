/*
 * Drives a task through its life: Initialize binds fields and wakes the subtree, Tick runs the
 * start, update and end hooks, and Abort ends a run early. The status decides which hooks run. It
 * is changed before OnStart and OnEnd are called, so those hooks read the new value.
 */
#include "engine/ai/task.h"

#include "engine/ai/behavior_tree.h"
#include "engine/ai/task_registry.h"
#include "engine/core/type_name.h"

namespace engine::ai {

Task::~Task() = default;

TaskStatus Task::Tick() {
    if (owner_ && owner_->IsStopping()) return IsRunning() ? TaskStatus::Running : TaskStatus::Failure;
    if (!IsRunning()) {
        status_ = TaskStatus::Running;
        OnStart();
    }
    const TaskStatus result = OnUpdate();
    if (result == TaskStatus::Running || result == TaskStatus::Inactive) {
        // Inactive is no outcome; a task that returns it keeps running.
        status_ = TaskStatus::Running;
        return TaskStatus::Running;
    }
    status_ = result;
    OnEnd();
    return result;
}

void Task::Abort() {
    if (!IsRunning()) return;
    // Children stop while this task still reads Running; its own status changes only once they are
    // done.
    for (size_t i = 0, n = childCount(); i < n; ++i)
        if (Task* child = childAt(i)) child->Abort();
    status_ = TaskStatus::Inactive;
    OnEnd();
}

void Task::Initialize(BehaviorTree* owner, Blackboard* variables) {
    owner_ = owner;
    variables_ = variables;
    // typeid of the object gives the derived class, so the fields bound are those registered for
    // it; an unregistered class is skipped.
    if (variables_)
        if (auto type = TaskRegistry::Find(typeid(*this))) type->BindFields(*this, *variables_);
    OnAwake();
    for (size_t i = 0, n = childCount(); i < n; ++i)
        if (Task* child = childAt(i)) child->Initialize(owner, variables);
}

const std::string& Task::name() const {
    // Worked out on first use and then kept, so a later registration does not change it.
    if (name_.empty()) {
        auto type = TaskRegistry::Find(typeid(*this));
        name_ = type ? type->name() : ShortTypeName(typeid(*this));
    }
    return name_;
}

GameObject* Task::gameObject() const { return owner_ ? owner_->gameObject() : nullptr; }

Transform* Task::transform() const {
    GameObject* go = gameObject();
    return go ? &go->transform() : nullptr;
}

}  // namespace engine::ai
