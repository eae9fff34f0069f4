/*
 * Creates tasks of one registered type and keeps its asset fields, unique by name, which set and
 * bind the task's members.
 */
#include "engine/ai/task_type.h"

#include "engine/ai/task.h"

namespace engine::ai {

std::unique_ptr<Task> TaskType::Create() const {
    std::unique_ptr<Task> task = create_();
    // The task starts with the registered name; a name from the asset node replaces it later.
    task->SetName(name_);
    return task;
}

// The result points into fields_, so do not keep it across an AddField call.
const TaskType::Field* TaskType::FindField(std::string_view name) const {
    for (const Field& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

void TaskType::AddField(Field field) {
    for (Field& f : fields_) {
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    }
    fields_.push_back(std::move(field));
}

void TaskType::BindFields(Task& task, Blackboard& variables) const {
    // Plain fields have no binder and are skipped.
    for (const Field& f : fields_)
        if (f.bind) f.bind(task, variables);
}

}  // namespace engine::ai
