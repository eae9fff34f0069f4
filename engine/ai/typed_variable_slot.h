/*
 * Holds a variable's value as a plain T behind the type-erased VariableSlot interface. Values
 * cross that interface as std::any and are matched by exact type, while the IsRef traits pick at
 * compile time the extra handling for references. A clone copies the value as it stands, so
 * references in it need RemapReferences afterwards.
 */
#pragma once
// The slot of a shared variable of type T (see VariableSlot).
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ai/variable_slot.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine::ai {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsRefList : std::false_type {};
template <class U>
struct IsRefList<std::vector<Ref<U>>> : std::true_type {};
}  // namespace detail

template <class T>
class TypedVariableSlot final : public VariableSlot {
public:
    TypedVariableSlot() = default;
    explicit TypedVariableSlot(T initial) : value(std::move(initial)) {}

    std::type_index type() const override { return typeid(T); }
    std::unique_ptr<VariableSlot> Clone() const override { return std::make_unique<TypedVariableSlot>(*this); }

    bool AssignAny(const std::any& any) override {
        // The match is exact, with no conversion: an int offered to a float slot is refused.
        if (const T* v = std::any_cast<T>(&any)) {
            value = *v;
            return true;
        }
        if constexpr (detail::IsRef<T>::value) {
            using U = typename detail::IsRef<T>::Target;
            // A Ref slot also takes a raw U*; a pointer to a class derived from U does not match.
            if (U* const* p = std::any_cast<U*>(&any)) {
                value = T(*p);
                return true;
            }
        }
        return false;
    }
    std::any GetAny() const override { return value; }

    void RemapReferences(const CloneMap& map) override {
        if constexpr (detail::IsRef<T>::value) {
            map.Remap(value);
        } else if constexpr (detail::IsRefList<T>::value) {
            for (auto& ref : value) map.Remap(ref);
        } else {
            (void)map;
        }
    }

    T value{};
};

}  // namespace engine::ai
