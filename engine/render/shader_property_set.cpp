/*
 * Keeps one entry per id in a plain vector searched front to back, so storing under a known id
 * overwrites its value, even one of another kind.
 */
#include "engine/render/shader_property_set.h"

#include <algorithm>

namespace engine {

void ShaderPropertySet::Set(int id, Value value) {
    for (Entry& e : entries_)
        if (e.id == id) {
            e.value = std::move(value);
            return;
        }
    entries_.push_back({id, std::move(value)});
}

// The pointer aims into the stored entry, so a later Set or Clear can invalidate it; a colour or
// float under the id also gives nullptr.
const std::string* ShaderPropertySet::FindTextureName(int id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return std::get_if<std::string>(&e.value);
    return nullptr;
}

bool ShaderPropertySet::Has(int id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
