/*
 * Turns pointers to task members into the setters and binders that a TaskType stores. Each Field
 * call picks a reader from the member's type at compile time, wraps it in a lambda and passes it
 * to AddField; JSON is read only when that lambda is called later. The built-in setters validate
 * before they write, so a rejected value leaves the task untouched and a null task gives a pure
 * check. A shared field also gets a binder, which must run after the setter, because SetName
 * detaches the slot that binding attaches.
 */
#pragma once
// Declares the fields a tree asset may set on a task type (returned by
// TaskRegistry::Register<T>):
//
//   TaskRegistry::Register<Patrol>("Patrol")
//       .Field("speed", &Patrol::speed)                  // number: float, double, any integer
//       .Field("loop", &Patrol::loop)                    // true / false
//       .Field("tag", &Patrol::tag)                      // string
//       .Field("target", &Patrol::target)                // SharedVariable: a value, or {"var": "Name"}
//       .Field("mode", &Patrol::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});   // enum by name
//
// Integers must be whole JSON numbers within the field's range. A SharedVariable field
// given a literal keeps it as its own value; given {"var": "Name"} it refers to the tree
// variable "Name". Fields not listed keep the value the task's constructor gave them.
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ai/blackboard.h"
#include "engine/ai/shared_variable.h"
#include "engine/ai/task_type.h"
#include "engine/ai/variable_type_registry.h"

namespace engine::ai {

namespace detail {
template <class T>
struct IsSharedVariable : std::false_type {};
template <class V>
struct IsSharedVariable<SharedVariable<V>> : std::true_type {};
// Depends on a template parameter so that the static_assert using it fires only when its branch is
// instantiated, not whenever the template is parsed.
template <class>
inline constexpr bool kAlwaysFalse = false;

// Writes `out` only on success. For a uint8_t field, 300 is out of range and -1 is refused as
// negative; for an int8_t field, 200 exceeds 127 and is out of range.
template <class M>
std::optional<std::string> ReadInteger(const nlohmann::json& j, M& out) {
    if (!j.is_number_integer()) return "expects a whole number";
    if constexpr (std::is_unsigned_v<M>) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > std::numeric_limits<M>::max()) return "is out of range";
            out = static_cast<M>(v);
            return {};
        }
        return "expects a number of 0 or more";
    } else {
        // Checked before the signed read: a value above the int64_t maximum would wrap there, so
        // 18446744073709551615 would become -1 and pass the range test below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return "is out of range";
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<M>::min() || v > std::numeric_limits<M>::max()) return "is out of range";
        out = static_cast<M>(v);
        return {};
    }
}
}  // namespace detail

template <class Self>
class TaskTypeBuilder {
public:
    using MaybeError = std::optional<std::string>;
    using Json = nlohmann::json;

    // The type is not owned and must outlive the builder. The stored lambdas capture no builder,
    // so the builder itself may be a temporary.
    explicit TaskTypeBuilder(TaskType& type) : type_(&type) {}

    // C is separate from Self because a pointer to an inherited member has the base class in its
    // type; this lets a task register fields of its bases.
    template <class C, class M>
    requires std::is_base_of_v<C, Self> TaskTypeBuilder& Field(std::string name, M C::*member) {
        TaskType::Field f;
        f.name = std::move(name);
        if constexpr (detail::IsSharedVariable<M>::value) {
            using V = typename M::ValueType;
            f.variableType = std::type_index(typeid(V));
            // The cast is unchecked, so the task passed in must really be a Self. When the types
            // disagree, Bind logs it and the field stays on its own value.
            f.bind = [member](Task& task, Blackboard& variables) { variables.Bind(static_cast<Self&>(task).*member); };
            f.set = [member](Task* task, const Json& j) -> MaybeError {
                if (j.is_object()) {
                    auto it = j.find("var");
                    // Any JSON object is taken as a variable reference, so extra keys or a
                    // missing, non-string or empty name are errors. An empty name would leave the
                    // field unshared.
                    if (j.size() != 1 || it == j.end() || !it->is_string() ||
                        it->template get_ref<const std::string&>().empty())
                        return "expects a value or {\"var\": \"VariableName\"}";
                    if (task) (static_cast<Self*>(task)->*member).SetName(it->template get<std::string>());
                    return {};
                }
                const VariableType* type = VariableTypeRegistry::Find(typeid(V));
                if (!type) return "takes only {\"var\": \"VariableName\"} (its value type has no asset form)";
                std::any parsed;
                // Parsing goes into a temporary first, so a failure returns before the field
                // changes and the check without a task runs the same validation.
                if (auto error = VariableTypeRegistry::Parse(*type, j, parsed)) return error;
                if (task) {
                    M& field = static_cast<Self*>(task)->*member;
                    // Must precede SetValue: SetName detaches the slot, and with one still
                    // attached SetValue would overwrite the variable shared by the whole tree.
                    field.SetName("");
                    field.SetValue(std::any_cast<V>(std::move(parsed)));
                }
                return {};
            };
        } else if constexpr (std::is_same_v<M, bool>) {
            f.set = [member](Task* task, const Json& j) -> MaybeError {
                // bool has its own branch ahead of the integer one because std::is_integral_v is
                // true for it too; here 0 and 1 are refused.
                if (!j.is_boolean()) return "expects true or false";
                if (task) static_cast<Self*>(task)->*member = j.get<bool>();
                return {};
            };
        } else if constexpr (std::is_integral_v<M>) {
            f.set = [member](Task* task, const Json& j) -> MaybeError {
                M v{};
                if (auto error = detail::ReadInteger(j, v)) return error;
                if (task) static_cast<Self*>(task)->*member = v;
                return {};
            };
        } else if constexpr (std::is_floating_point_v<M>) {
            f.set = [member](Task* task, const Json& j) -> MaybeError {
                // Whole numbers pass as well, so 5 is read into a float field as 5.0.
                if (!j.is_number()) return "expects a number";
                if (task) static_cast<Self*>(task)->*member = j.get<M>();
                return {};
            };
        } else if constexpr (std::is_same_v<M, std::string>) {
            f.set = [member](Task* task, const Json& j) -> MaybeError {
                if (!j.is_string()) return "expects a string";
                if (task) static_cast<Self*>(task)->*member = j.get<std::string>();
                return {};
            };
        } else {
            static_assert(detail::kAlwaysFalse<M>,
                          "unsupported field type: use a number, bool, std::string or SharedVariable field; give an "
                          "enum field its names, Field(name, &T::member, {{\"A\", E::A}, ...}); or pass a setter");
        }
        type_->AddField(std::move(f));
        return *this;
    }

    // An enum field, written in assets by the names given.
    template <class C, class E>
    requires(std::is_base_of_v<C, Self>&& std::is_enum_v<E>)
        TaskTypeBuilder& Field(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names) {
        TaskType::Field f;
        f.name = std::move(name);
        // The lambda owns the name list, since it outlives this call. Matching is exact and
        // case-sensitive, and the first of two equal names wins.
        f.set = [member, names = std::move(names)](Task* task, const Json& j) -> MaybeError {
            std::string choices;
            for (const auto& [text, value] : names) {
                if (j.is_string() && j.template get_ref<const std::string&>() == text) {
                    if (task) static_cast<Self*>(task)->*member = value;
                    return {};
                }
                // Collected during the search for the error text: with Walk and Run registered,
                // "Fly" or a non-string value yields: expects one of "Walk", "Run".
                choices += (choices.empty() ? "" : ", ") + ("\"" + text + "\"");
            }
            return "expects one of " + choices;
        };
        type_->AddField(std::move(f));
        return *this;
    }

    // Any other field: `set` reads the value into the task (task null: only check it).
    TaskTypeBuilder& Field(std::string name, std::function<MaybeError(Self* task, const Json& value)> set) {
        TaskType::Field f;
        f.name = std::move(name);
        // Casting a null Task pointer gives a null Self pointer, so the check-only call reaches
        // `set` intact, and `set` must test for null before writing.
        f.set = [set = std::move(set)](Task* task, const Json& j) { return set(static_cast<Self*>(task), j); };
        type_->AddField(std::move(f));
        return *this;
    }

    TaskType& type() { return *type_; }

private:
    TaskType* type_;
};

}  // namespace engine::ai
