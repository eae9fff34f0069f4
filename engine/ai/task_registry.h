#pragma once
// Task types by the name tree assets use for them. The runtime's own composites,
// decorators and HasReceivedEvent are registered under their class names; a game
// registers its tasks, with their fields, before it loads assets that use them:
//
//   TaskRegistry::Register<Attack>("Attack").Field("enemy", &Attack::enemy);
//
// Registering a name again replaces the type (assets loaded before keep the old one).
// Types must be default-constructible; construction should be cheap and side-effect
// free, since loading an asset checks its fields without building tasks.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/ai/composite.h"
#include "engine/ai/decorator.h"
#include "engine/ai/task.h"
#include "engine/ai/task_type.h"
#include "engine/ai/task_type_builder.h"

namespace engine::ai {

class TaskRegistry {
public:
    template <class T>
    static TaskTypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Task, T>, "a task type derives from engine::ai::Task");
        static_assert(std::is_default_constructible_v<T>, "a task type needs a default constructor");
        constexpr TaskType::Kind kind = std::is_base_of_v<Composite, T>   ? TaskType::Kind::Composite
                                        : std::is_base_of_v<Decorator, T> ? TaskType::Kind::Decorator
                                                                          : TaskType::Kind::Leaf;
        auto type = std::make_shared<TaskType>(std::move(name), typeid(T), kind,
                                               [] { return std::unique_ptr<Task>(std::make_unique<T>()); });
        return TaskTypeBuilder<T>(Add(std::move(type)));
    }

    static std::shared_ptr<const TaskType> Find(std::string_view name);
    // The first type registered for this class.
    static std::shared_ptr<const TaskType> Find(std::type_index type);
    static bool Unregister(std::string_view name);
    static std::vector<std::string> names();

private:
    static TaskType& Add(std::shared_ptr<TaskType> type);
};

}  // namespace engine::ai
