#pragma once
// One registered kind of task: its asset name, how to make one, and the fields a tree
// asset may set on it. Made by TaskRegistry::Register; see TaskTypeBuilder for fields.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine::ai {

class Task;
class Blackboard;

class TaskType {
public:
    enum class Kind { Leaf, Composite, Decorator };

    // Reads an asset value into the field of `task`; with `task` null it only checks the
    // value. Returns an error text when the value does not fit.
    using Setter = std::function<std::optional<std::string>(Task* task, const nlohmann::json& value)>;
    // Points a SharedVariable field at the tree's variable.
    using Binder = std::function<void(Task& task, Blackboard& variables)>;

    struct Field {
        std::string name;
        Setter set;
        Binder bind;                                  // SharedVariable fields only
        std::optional<std::type_index> variableType;  // SharedVariable fields: the value type
    };

    TaskType(std::string name, std::type_index type, Kind kind, std::function<std::unique_ptr<Task>()> create)
        : name_(std::move(name)), type_(type), kind_(kind), create_(std::move(create)) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    Kind kind() const { return kind_; }
    std::unique_ptr<Task> Create() const;

    const std::vector<Field>& fields() const { return fields_; }
    const Field* FindField(std::string_view name) const;
    // Adds or replaces a field.
    void AddField(Field field);
    void BindFields(Task& task, Blackboard& variables) const;

private:
    std::string name_;
    std::type_index type_;
    Kind kind_;
    std::function<std::unique_ptr<Task>()> create_;
    std::vector<Field> fields_;
};

}  // namespace engine::ai
