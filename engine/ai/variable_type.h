#pragma once
// One type of shared variable that tree assets can declare ("Float", "GameObject", ...).
#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/ai/variable_slot.h"

namespace engine::ai {

struct VariableType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<VariableSlot>()> makeSlot;
    // Reads an asset's JSON value into `out` (which then holds the type); returns an
    // error text when the value does not fit. Empty for types without a JSON form
    // (object references): their only asset value is null.
    std::function<std::optional<std::string>(const nlohmann::json& value, std::any& out)> parse;
};

}  // namespace engine::ai
