/*
 * Keeps one entry per class name in a process-wide list, which is searched linearly by name or by
 * C++ type. Registration fills an entry through the builder, and lookups hand out pointers to it.
 */
#include "game/data/gdl/gdl_row_registry.h"

#include "engine/core/log.h"

namespace Lib::Gridlo {

GDLRowRegistry& GDLRowRegistry::Instance() {
    static GDLRowRegistry registry;
    return registry;
}

GDLRowType& GDLRowRegistry::Add(std::string className, std::type_index type,
                                std::function<std::shared_ptr<void>()> create) {
    // A known name is reset in place, so pointers already handed out keep pointing at a live
    // entry.
    for (auto& entry : types_) {
        if (entry->name_ != className) continue;
        if (entry->type_ != type)
            engine::Debug::LogWarning("[GDLRowRegistry] Add : '" + className + "' now names another row type");
        entry->type_ = type;
        entry->create_ = std::move(create);
        // The builder only appends, so stale columns would otherwise remain.
        entry->columns_.clear();
        return *entry;
    }
    types_.push_back(std::make_unique<GDLRowType>(std::move(className), type, std::move(create)));
    return *types_.back();
}

const GDLRowType* GDLRowRegistry::Find(std::string_view className) const {
    for (const auto& entry : types_)
        if (entry->name_ == className) return entry.get();
    return nullptr;
}

const GDLRowType* GDLRowRegistry::Find(std::type_index type) const {
    // If one type has several names, the earliest entry wins.
    for (const auto& entry : types_)
        if (entry->type_ == type) return entry.get();
    return nullptr;
}

}  // namespace Lib::Gridlo
