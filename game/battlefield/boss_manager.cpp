#include "game/battlefield/boss_manager.h"

#include "engine/core/engine.h"
#include "game/battlefield/unit.h"

namespace Puzzle {

namespace {

// Kept per engine so that a test's fresh engine never sees a manager of an earlier one.
struct BossManagerSlot final : engine::EngineService {
    engine::Ref<BossManager> instance;
};

}  // namespace

BossManager* BossManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    auto* slot = engine::Engine::Current().FindService<BossManagerSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void BossManager::Awake() { engine::Engine::Current().Service<BossManagerSlot>().instance = this; }

void BossManager::OnDestroy() {
    if (auto* slot = engine::Engine::Current().FindService<BossManagerSlot>();
        slot && slot->instance.id() == instanceId())
        slot->instance.reset();
}

Unit* BossManager::GetBoss(int id) const {
    if (id <= 0 || id > static_cast<int>(bossTemplates.size())) return nullptr;
    return bossTemplates[static_cast<size_t>(id - 1)].get();
}

}  // namespace Puzzle
