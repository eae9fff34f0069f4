/*
 * Keeps the list of registered task types and answers lookups by asset name or C++ class. All
 * access goes through Store, which adds the built-in types on first use, so a game's own
 * registrations come after them and can replace them by name. Lookups scan the list in order and
 * return shared pointers, so a type found earlier stays alive after it is replaced or
 * unregistered.
 */
#include "engine/ai/task_registry.h"

#include "engine/ai/has_received_event.h"
#include "engine/ai/inverter.h"
#include "engine/ai/parallel.h"
#include "engine/ai/random_selector.h"
#include "engine/ai/repeater.h"
#include "engine/ai/return_failure.h"
#include "engine/ai/return_success.h"
#include "engine/ai/selector.h"
#include "engine/ai/sequence.h"
#include "engine/ai/until_failure.h"
#include "engine/ai/until_success.h"
#include "engine/core/log.h"

namespace engine::ai {
namespace {

struct Storage {
    std::vector<std::shared_ptr<TaskType>> types;
    bool builtInsRegistered = false;
};

void RegisterBuiltIns() {
    TaskRegistry::Register<Sequence>("Sequence");
    TaskRegistry::Register<Selector>("Selector");
    TaskRegistry::Register<RandomSelector>("RandomSelector");
    // Both Parallel policy fields accept the same two texts; each Field call takes its own copy of
    // the list.
    const std::vector<std::pair<std::string, Parallel::Policy>> policies = {{"One", Parallel::Policy::RequireOne},
                                                                            {"All", Parallel::Policy::RequireAll}};
    TaskRegistry::Register<Parallel>("Parallel")
        .Field("successPolicy", &Parallel::successPolicy, policies)
        .Field("failurePolicy", &Parallel::failurePolicy, policies);
    TaskRegistry::Register<Repeater>("Repeater")
        .Field("count", &Repeater::count)
        .Field("repeatForever", &Repeater::repeatForever)
        .Field("endOnFailure", &Repeater::endOnFailure);
    TaskRegistry::Register<Inverter>("Inverter");
    TaskRegistry::Register<ReturnSuccess>("ReturnSuccess");
    TaskRegistry::Register<ReturnFailure>("ReturnFailure");
    TaskRegistry::Register<UntilSuccess>("UntilSuccess");
    TaskRegistry::Register<UntilFailure>("UntilFailure");
    TaskRegistry::Register<HasReceivedEvent>("HasReceivedEvent")
        .Field("eventName", &HasReceivedEvent::eventName)
        .Field("storeArgument", &HasReceivedEvent::storeArgument);
}

Storage& Store() {
    // Built on the first call, so a registration made from another file's static initialiser works
    // whatever the initialisation order.
    static Storage storage;
    if (!storage.builtInsRegistered) {
        storage.builtInsRegistered = true;  // before registering, which comes back here
        RegisterBuiltIns();
    }
    return storage;
}

}  // namespace

// A type with a known name takes the old entry's place in the list, so names stay unique. Fields
// of the old type are not carried over and must be declared again.
TaskType& TaskRegistry::Add(std::shared_ptr<TaskType> type) {
    auto& types = Store().types;
    for (auto& existing : types) {
        if (existing->name() != type->name()) continue;
        if (existing->type() != type->type())
            Debug::LogWarning("[AI] task type '" + type->name() + "' is registered again for another class");
        existing = std::move(type);
        return *existing;
    }
    types.push_back(std::move(type));
    // Refers to the heap object, not the vector element, so it stays valid when the list grows.
    return *types.back();
}

std::shared_ptr<const TaskType> TaskRegistry::Find(std::string_view name) {
    for (const auto& t : Store().types)
        if (t->name() == name) return t;
    return nullptr;
}

std::shared_ptr<const TaskType> TaskRegistry::Find(std::type_index type) {
    for (const auto& t : Store().types)
        if (t->type() == type) return t;
    return nullptr;
}

// A built-in type removed here does not come back by itself, because Store registers the built-ins
// only once.
bool TaskRegistry::Unregister(std::string_view name) {
    auto& types = Store().types;
    return std::erase_if(types, [&](const auto& t) { return t->name() == name; }) > 0;
}

std::vector<std::string> TaskRegistry::names() {
    std::vector<std::string> out;
    for (const auto& t : Store().types) out.push_back(t->name());
    return out;
}

}  // namespace engine::ai
