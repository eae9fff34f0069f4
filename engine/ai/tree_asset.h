#pragma once
// A behaviour tree as data: read once from content/, built into tasks for each runner.
//
//   auto asset = TreeAsset::Load("UnitAI");      // content/UnitAI.json; null when unusable
//   runner->SetAsset(asset);                     // or runner->SetAssetName("UnitAI")
//
// JSON format:
//
//   {
//     "description": "optional text for people",
//     "variables": {                              // optional; name -> declaration
//       "Target":   { "type": "GameObject" },     // default value: none
//       "Speed":    { "type": "Float", "value": 2.5 },
//       "Waypoint": { "type": "Vector3", "value": [0, 0, 4] }
//     },
//     "root": {                                   // a node (required)
//       "type": "Repeater", "repeatForever": true,
//       "child": {                                // decorators: exactly one "child"
//         "type": "Selector",
//         "children": [                           // composites: "children" (may be empty)
//           { "type": "Sequence", "name": "Fight", "children": [
//               { "type": "FindTarget", "target": { "var": "Target" } },
//               { "type": "MoveTo", "target": { "var": "Target" }, "speed": { "var": "Speed" } } ] },
//           { "type": "Sequence", "children": [
//               { "type": "HasReceivedEvent", "eventName": "Complete" },
//               { "type": "Celebrate", "duration": 1.5 } ] }
//         ]
//       }
//     }
//   }
//
// A node is an object with "type" (a name registered with TaskRegistry), an optional
// "name" (BehaviorTree::FindTask finds it by this), "children" or "child" as its kind
// allows, and any of the fields its type registered (see TaskTypeBuilder): numbers,
// true/false, strings, enum names, and SharedVariable fields given either a literal
// value or {"var": "Name"}. Variable types are those of VariableTypeRegistry ("Float",
// "Int", "Bool", "String", "Vector3", "GameObject", "Transform", "GameObjectList", and
// the game's own); a field may name a variable that is not declared (it is created
// with its type's default value), but not one declared with another type.
//
// Anything else is an error: malformed JSON, a missing or unknown "type", an unknown
// key or variable type, a value that does not fit its field, children on a leaf, a
// decorator without exactly one child, nesting deeper than 64. The error is logged with
// where it is ("tree 'UnitAI': root.child.children[1]: unknown task type 'Fight'") and
// no asset is made, so no tree runs; nothing is thrown.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ai/task_type.h"
#include "engine/ai/variable_slot.h"
#include "engine/core/result.h"

namespace engine::ai {

class Blackboard;
class Task;

class TreeAsset {
public:
    // Loads through engine::Resources; null, with a logged error, when the asset is
    // missing or unusable.
    static std::shared_ptr<const TreeAsset> Load(std::string_view resourceName);
    // Checks and reads an asset; `name` is used in messages.
    static Result<std::shared_ptr<const TreeAsset>> Parse(const nlohmann::json& json, std::string name = "tree");

    const std::string& name() const { return name_; }
    // A new task tree, not yet initialised (BehaviorTree does that). Never null.
    std::unique_ptr<Task> Instantiate() const;
    // Adds the declared variables with their defaults (see Blackboard::Declare).
    void DeclareVariables(Blackboard& variables) const;
    size_t nodeCount() const;

private:
    struct Node {
        std::shared_ptr<const TaskType> type;
        std::string name;
        std::vector<std::pair<TaskType::Setter, nlohmann::json>> fields;
        std::vector<Node> children;
    };
    struct Variable {
        std::string name;
        std::unique_ptr<VariableSlot> prototype;
    };

    TreeAsset() = default;
    static std::unique_ptr<Task> Build(const Node& node);
    static size_t Count(const Node& node);

    friend class TreeAssetParser;

    std::string name_;
    Node root_;
    std::vector<Variable> variables_;
};

}  // namespace engine::ai
