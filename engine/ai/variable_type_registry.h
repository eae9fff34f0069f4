#pragma once
// The shared-variable types tree assets may declare, by name. Built in:
//   "GameObject" Ref<GameObject>   "Transform" Ref<Transform>   "GameObjectList" vector<Ref<GameObject>>
//   "Float" float   "Int" int   "Bool" bool   "String" std::string   "Vector3" Vector3 ([x, y, z])
// A game adds its own before loading assets that use them:
//   VariableTypeRegistry::Register<Ref<Unit>>("Unit");
//   VariableTypeRegistry::Register<Level>("Level", [](const Json& j, Level& out) -> std::optional<std::string> {...});
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/ai/typed_variable_slot.h"
#include "engine/ai/variable_type.h"
#include "engine/core/result.h"

namespace engine::ai {

class VariableTypeRegistry {
public:
    template <class T>
    using Parser = std::function<std::optional<std::string>(const nlohmann::json& value, T& out)>;

    // Registers (or replaces) a type under `name`. Without a parser the asset value must be null.
    template <class T>
    static void Register(std::string name, Parser<T> parse = {}) {
        Add(Describe<T>(std::move(name), std::move(parse)));
    }
    template <class T>
    static VariableType Describe(std::string name, Parser<T> parse) {
        VariableType type;
        type.name = std::move(name);
        type.type = typeid(T);
        type.makeSlot = [] { return std::make_unique<TypedVariableSlot<T>>(); };
        if (parse) {
            type.parse = [parse = std::move(parse)](const nlohmann::json& value, std::any& out) {
                T v{};
                if (auto error = parse(value, v)) return error;
                out = std::move(v);
                return std::optional<std::string>();
            };
        }
        return type;
    }

    static const VariableType* Find(std::string_view name);
    static const VariableType* Find(std::type_index type);
    // The registered name of a type, else its C++ name (for messages).
    static std::string NameOf(std::type_index type);

    // A slot with `value` (absent or null: the type's default value).
    static Result<std::unique_ptr<VariableSlot>> MakeSlot(const VariableType& type, const nlohmann::json* value);
    // Reads `value` into `out`, which must hold the type's C++ type on return.
    static std::optional<std::string> Parse(const VariableType& type, const nlohmann::json& value, std::any& out);

private:
    static void Add(VariableType type);
};

}  // namespace engine::ai
