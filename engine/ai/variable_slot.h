#pragma once
// Storage of one shared variable of a tree, with its type erased. The tree's
// Blackboard owns the slots; SharedVariable fields of tasks point into them.
#include <any>
#include <memory>
#include <typeindex>

namespace engine {
class CloneMap;
}

namespace engine::ai {

class VariableSlot {
public:
    virtual ~VariableSlot() = default;

    virtual std::type_index type() const = 0;
    virtual std::unique_ptr<VariableSlot> Clone() const = 0;
    // Stores `value` when it holds this slot's type (or a pointer a Ref slot accepts);
    // false leaves the value unchanged.
    virtual bool AssignAny(const std::any& value) = 0;
    virtual std::any GetAny() const = 0;
    // After Instantiate: references into the copied object tree move to the copies.
    virtual void RemapReferences(const CloneMap& map) = 0;
};

}  // namespace engine::ai
