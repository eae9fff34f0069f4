/*
 * Keeps one process-wide list of variable types, filled with the built-in ones on first use and
 * searched linearly by name or C++ type. Asset values pass from JSON through a type's parser into
 * a std::any, and from there into a new slot. Parsers return an error text for a value that does
 * not fit, and an empty optional for success.
 */
#include "engine/ai/variable_type_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine::ai {
namespace {

using Json = nlohmann::json;
using MaybeError = std::optional<std::string>;

std::vector<std::unique_ptr<VariableType>> BuiltIns();

// The local static is built on the first call, so a Register that runs during static
// initialisation still finds the built-in types in place. Entries are held by pointer, so what
// Find returned stays valid when the vector grows.
std::vector<std::unique_ptr<VariableType>>& Types() {
    static std::vector<std::unique_ptr<VariableType>> types = BuiltIns();
    return types;
}

// Goes through Describe and not Register: Register would call Types() again while its static is
// still being initialised.
template <class T>
std::unique_ptr<VariableType> Make(std::string name, VariableTypeRegistry::Parser<T> parse) {
    return std::make_unique<VariableType>(VariableTypeRegistry::Describe<T>(std::move(name), std::move(parse)));
}

std::vector<std::unique_ptr<VariableType>> BuiltIns() {
    std::vector<std::unique_ptr<VariableType>> out;
    // An empty parser leaves VariableType::parse unset, which makes null the only value Parse
    // accepts.
    out.push_back(Make<Ref<GameObject>>("GameObject", {}));
    out.push_back(Make<Ref<Transform>>("Transform", {}));
    out.push_back(Make<std::vector<Ref<GameObject>>>("GameObjectList", {}));
    out.push_back(Make<float>("Float", [](const Json& j, float& v) -> MaybeError {
        if (!j.is_number()) return "expects a number";
        v = j.get<float>();
        return {};
    }));
    out.push_back(Make<int>("Int", [](const Json& j, int& v) -> MaybeError {
        if (!j.is_number_integer()) return "expects an integer";
        // Read wide before narrowing: 3000000000 fits int64_t and is then reported as out of
        // range, not wrapped to a negative int.
        const auto wide = j.get<int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return "is out of range";
        v = static_cast<int>(wide);
        return {};
    }));
    out.push_back(Make<bool>("Bool", [](const Json& j, bool& v) -> MaybeError {
        if (!j.is_boolean()) return "expects true or false";
        v = j.get<bool>();
        return {};
    }));
    out.push_back(Make<std::string>("String", [](const Json& j, std::string& v) -> MaybeError {
        if (!j.is_string()) return "expects a string";
        v = j.get<std::string>();
        return {};
    }));
    out.push_back(Make<Vector3>("Vector3", [](const Json& j, Vector3& v) -> MaybeError {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            return "expects [x, y, z]";
        v = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return {};
    }));
    return out;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

void VariableTypeRegistry::Add(VariableType type) {
    auto& types = Types();
    for (auto& existing : types) {
        if (existing->name == type.name) {
            *existing = std::move(type);
            return;
        }
    }
    types.push_back(std::make_unique<VariableType>(std::move(type)));
}

const VariableType* VariableTypeRegistry::Find(std::string_view name) {
    for (const auto& t : Types())
        if (t->name == name) return t.get();
    return nullptr;
}

// When several names share one C++ type, the earliest in the list wins.
const VariableType* VariableTypeRegistry::Find(std::type_index type) {
    for (const auto& t : Types())
        if (t->type == type) return t.get();
    return nullptr;
}

std::string VariableTypeRegistry::NameOf(std::type_index type) {
    if (const VariableType* t = Find(type)) return t->name;
    return Demangle(type.name());
}

Result<std::unique_ptr<VariableSlot>> VariableTypeRegistry::MakeSlot(const VariableType& type, const Json* value) {
    auto slot = type.makeSlot();
    // Null is handled before Parse, so {"type": "Float", "value": null} gives the default,
    // although the Float parser itself would reject null.
    if (!value || value->is_null()) return slot;
    std::any parsed;
    if (auto error = Parse(type, *value, parsed)) return Error{*error};
    slot->AssignAny(parsed);
    return slot;
}

std::optional<std::string> VariableTypeRegistry::Parse(const VariableType& type, const Json& value, std::any& out) {
    if (!type.parse) {
        if (value.is_null()) {
            out = type.makeSlot()->GetAny();
            return {};
        }
        return "must be null (" + type.name + " has no other value in an asset)";
    }
    return type.parse(value, out);
}

}  // namespace engine::ai
