/*
 * Owns the named variable slots of one tree in a sorted map. Copying clones each slot, so two
 * trees never write to the same value, while lookups hand out raw pointers that stay valid until
 * the slot is replaced or the map is destroyed.
 */
#include "engine/ai/blackboard.h"

#include "engine/ai/variable_type_registry.h"
#include "engine/core/log.h"

namespace engine::ai {

Blackboard::Blackboard(const Blackboard& other) {
    for (const auto& [name, slot] : other.slots_) slots_.emplace(name, slot->Clone());
}

Blackboard& Blackboard::operator=(const Blackboard& other) {
    if (this != &other) {
        // Cloning into a temporary first leaves the current slots intact if a clone throws.
        Blackboard copy(other);
        slots_ = std::move(copy.slots_);
    }
    return *this;
}

VariableSlot* Blackboard::Find(std::string_view name) const {
    auto it = slots_.find(name);
    return it == slots_.end() ? nullptr : it->second.get();
}

// A null slot is ignored. If "Speed" was set as an int and is then declared as a float, the int
// value is lost and the declared default takes its place.
void Blackboard::Declare(const std::string& name, std::unique_ptr<VariableSlot> slot) {
    if (!slot) return;
    auto it = slots_.find(name);
    if (it == slots_.end()) {
        slots_.emplace(name, std::move(slot));
        return;
    }
    if (it->second->type() == slot->type()) return;
    // Logged before the move, while both types can still be read.
    Debug::LogWarning("[AI] variable '" + name + "' held " + VariableTypeRegistry::NameOf(it->second->type()) +
                      " and is now declared as " + VariableTypeRegistry::NameOf(slot->type()));
    it->second = std::move(slot);
}

std::vector<std::string> Blackboard::names() const {
    std::vector<std::string> out;
    out.reserve(slots_.size());
    for (const auto& entry : slots_) out.push_back(entry.first);
    return out;
}

void Blackboard::RemapReferences(const CloneMap& map) {
    for (auto& entry : slots_) entry.second->RemapReferences(map);
}

void Blackboard::LogTypeMismatch(std::string_view name, std::type_index has, std::type_index wanted) {
    Debug::LogError("[AI] variable '" + std::string(name) + "' holds " + VariableTypeRegistry::NameOf(has) + ", not " +
                    VariableTypeRegistry::NameOf(wanted));
}

}  // namespace engine::ai
