#pragma once
// The shared variables of one tree, by name. Each has a fixed type once created.
// A tree asset declares variables with a type and a default; game code sets and reads
// them through the tree's runner (BehaviorTree::SetVariable / GetVariable); tasks see
// them through their SharedVariable fields, bound when the tree is built.
//
// Values passed to Set are stored as: an object pointer `X*` as `Ref<X>`, a C string
// or string_view as std::string, anything else as its own type. Types must match
// exactly (an int is not a float).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/ai/shared_variable.h"
#include "engine/ai/typed_variable_slot.h"
#include "engine/ai/variable_slot.h"

namespace engine::ai {

namespace detail {
template <class T>
struct StoredAs {
    using type = T;
};
template <class X>
requires std::is_base_of_v<Object, X>
struct StoredAs<X*> {
    using type = Ref<X>;
};
template <>
struct StoredAs<const char*> {
    using type = std::string;
};
template <>
struct StoredAs<char*> {
    using type = std::string;
};
template <>
struct StoredAs<std::string_view> {
    using type = std::string;
};
template <class T>
using StoredAsT = typename StoredAs<std::decay_t<T>>::type;
}  // namespace detail

class Blackboard {
public:
    Blackboard() = default;
    // Copies every value (slots are never shared between trees).
    Blackboard(const Blackboard& other);
    Blackboard& operator=(const Blackboard& other);
    Blackboard(Blackboard&&) noexcept = default;
    Blackboard& operator=(Blackboard&&) noexcept = default;

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    VariableSlot* Find(std::string_view name) const;
    // The slot of `name` when it holds a T; null otherwise.
    template <class T>
    TypedVariableSlot<T>* Find(std::string_view name) const {
        VariableSlot* slot = Find(name);
        return slot && slot->type() == typeid(T) ? static_cast<TypedVariableSlot<T>*>(slot) : nullptr;
    }

    // Adds a declared variable unless one of that name and type exists (whose value is
    // kept, so values set from outside win over declared defaults). A variable of
    // another type is replaced, with a warning. Only call while no task is bound.
    void Declare(const std::string& name, std::unique_ptr<VariableSlot> slot);

    // Sets (creating when missing). False, with a logged error, when `name` holds another type.
    template <class T>
    bool Set(std::string_view name, T&& value) {
        using V = detail::StoredAsT<T>;
        TypedVariableSlot<V>* slot = GetOrCreate<V>(name);
        if (!slot) return false;
        slot->value = V(std::forward<T>(value));
        return true;
    }
    // None when missing or of another type.
    template <class T>
    std::optional<T> Get(std::string_view name) const {
        const TypedVariableSlot<T>* slot = Find<T>(name);
        return slot ? std::optional<T>(slot->value) : std::nullopt;
    }

    // The slot of `name`, created with T's default when missing; null, with a logged
    // error, when `name` holds another type.
    template <class T>
    TypedVariableSlot<T>* GetOrCreate(std::string_view name) {
        if (VariableSlot* slot = Find(name)) {
            if (slot->type() == typeid(T)) return static_cast<TypedVariableSlot<T>*>(slot);
            LogTypeMismatch(name, slot->type(), typeid(T));
            return nullptr;
        }
        auto owned = std::make_unique<TypedVariableSlot<T>>();
        auto* raw = owned.get();
        slots_.emplace(std::string(name), std::move(owned));
        return raw;
    }

    // Points a named field at its variable. A field without a name keeps its own value;
    // false when the variable has another type (the field then keeps its own value).
    template <class T>
    bool Bind(SharedVariable<T>& field) {
        if (!field.IsShared()) {
            field.AttachSlot(nullptr);
            return true;
        }
        TypedVariableSlot<T>* slot = GetOrCreate<T>(field.name());
        field.AttachSlot(slot);
        return slot != nullptr;
    }

    std::vector<std::string> names() const;
    size_t size() const { return slots_.size(); }
    void RemapReferences(const CloneMap& map);

private:
    static void LogTypeMismatch(std::string_view name, std::type_index has, std::type_index wanted);

    std::map<std::string, std::unique_ptr<VariableSlot>, std::less<>> slots_;
};

}  // namespace engine::ai
