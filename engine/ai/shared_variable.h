#pragma once
// A task field that reads and writes a variable shared by the whole tree.
//
// A SharedVariable either names a variable of its tree (SetName, or `{"var": "Name"}`
// in a tree asset) or, with no name, holds a value of its own. When the tree is built
// a named field is bound to the tree's variable of that name and type (created with
// T's default value when the tree has none), so every task naming "Target" sees the
// same value. Until bound, and when the types disagree, the field uses its own value.
//
//   SharedVariable<Ref<GameObject>> target;    // field of a task
//   if (target.Value()) ...;  target = someObject;
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ai/typed_variable_slot.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::ai {

template <class T>
class SharedVariable {
public:
    using ValueType = T;

    SharedVariable() = default;
    // Implicit, so a field can be initialised or assigned from a plain value
    // (`SharedVariable<Ref<Unit>> enemy = unit;`).
    SharedVariable(T value) : local_(std::move(value)) {}
    template <class U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, SharedVariable>)
        // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the requires clause above keeps copies out
        SharedVariable(U&& value)
        : local_(std::forward<U>(value)) {}

    // The field belongs to one task; the binding is not copied.
    SharedVariable(const SharedVariable& other) : name_(other.name_), local_(other.local_) {}
    SharedVariable& operator=(const SharedVariable& other) {
        if (this != &other) SetValue(other.Value());
        return *this;
    }

    const T& Value() const { return slot_ ? slot_->value : local_; }
    void SetValue(T value) { (slot_ ? slot_->value : local_) = std::move(value); }
    template <class U>
    requires std::is_assignable_v<T&, U&&> SharedVariable& operator=(U&& value) {
        (slot_ ? slot_->value : local_) = std::forward<U>(value);
        return *this;
    }

    // The tree variable this field refers to; empty for a value of its own.
    const std::string& name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        slot_ = nullptr;
    }
    bool IsShared() const { return !name_.empty(); }
    bool IsBound() const { return slot_ != nullptr; }

    // Used by Blackboard::Bind.
    void AttachSlot(TypedVariableSlot<T>* slot) { slot_ = slot; }

private:
    std::string name_;
    T local_{};
    TypedVariableSlot<T>* slot_ = nullptr;  // owned by the tree's Blackboard, which outlives its tasks
};

using SharedGameObject = SharedVariable<Ref<GameObject>>;
using SharedTransform = SharedVariable<Ref<Transform>>;
using SharedFloat = SharedVariable<float>;
using SharedInt = SharedVariable<int>;
using SharedBool = SharedVariable<bool>;
using SharedVector3 = SharedVariable<Vector3>;
using SharedString = SharedVariable<std::string>;
using SharedGameObjectList = SharedVariable<std::vector<Ref<GameObject>>>;

}  // namespace engine::ai
