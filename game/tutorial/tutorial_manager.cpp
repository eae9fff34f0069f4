/*
 * Keeps the current manager in a slot owned by the running engine and starts the tutorials of a
 * level. Awake fills the slot, Instance reads it and OnDestroy empties it; with no current engine
 * there is no slot and Instance gives null.
 */
#include "game/tutorial/tutorial_manager.h"

#include "engine/core/engine.h"

namespace Tutorial {

namespace {

// The manager of the running engine's level scene.
struct ManagerSlot final : engine::EngineService {
    engine::Ref<TutorialManager> instance;
};

ManagerSlot* Slot(bool create) {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& eng = engine::Engine::Current();
    return create ? &eng.Service<ManagerSlot>() : eng.FindService<ManagerSlot>();
}

}  // namespace

TutorialManager* TutorialManager::Instance() {
    ManagerSlot* slot = Slot(false);
    return slot ? slot->instance.get() : nullptr;
}

void TutorialManager::Awake() {
    if (ManagerSlot* slot = Slot(true)) slot->instance = this;
}

void TutorialManager::OnDestroy() {
    // Another manager may have taken the slot since, and its entry must survive the end of this
    // one.
    if (ManagerSlot* slot = Slot(false); slot && slot->instance.get() == this) slot->instance.reset();
}

void TutorialManager::CheckTutorial(int currentLevel) {
    // Decided once for the level, before any of them runs and records its id.
    std::vector<engine::Ref<Tutorial>> due;
    // With two tutorials of id 3, running the first records 3, so checking inside the second loop
    // would drop the other.
    for (const engine::Ref<Tutorial>& tutorial : tutorials)
        if (Tutorial* t = tutorial.get(); t && t->tutorialId == currentLevel && !t->IsDone()) due.push_back(tutorial);
    for (const engine::Ref<Tutorial>& tutorial : due)
        if (Tutorial* t = tutorial.get()) t->RunUnchecked();
}

void TutorialManager::RemapReferences(const engine::CloneMap& map) {
    for (engine::Ref<Tutorial>& tutorial : tutorials) map.Remap(tutorial);
}

}  // namespace Tutorial
