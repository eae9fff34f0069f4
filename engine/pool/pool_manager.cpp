/*
 * Keeps one pool per template and hands out its instances again instead of creating new ones.
 * Spawn finds the pool by template id or by name, TakeFree picks an idle slot or has MakeInstance
 * fill one, and Activate places the object and switches it on; Despawn finds the slot through
 * byInstance_ and returns it to the free list. Pools are addressed by index and are not removed,
 * so the indices in the three maps stay valid. Activation and deactivation run game code that may
 * call back in, so flags and lists are updated in a deliberate order around them.
 */
#include "engine/pool/pool_manager.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

constexpr uint32_t kNoPool = 0xffffffffu;

}  // namespace

PoolManager& PoolManager::Instance() { return Engine::Current().Service<PoolManager>(); }

void PoolManager::LogMissingTemplate() { Debug::LogError("PoolManager.Spawn: the template is none"); }

Transform* PoolManager::root() {
    // Made again if someone destroyed it; records of instances that went with it are
    // dropped as they come up.
    if (!root_) {
        GameObject* go = GameObject::Create("PoolManager");
        DontDestroyOnLoad(go);
        root_ = go;
    }
    if (!stash_) {
        // As a child of the root, the stash outlives scene loads along with it.
        GameObject* stash = GameObject::Create("Stash", &root_->transform());
        stash->SetActive(false);
        stash_ = stash;
    }
    return &root_->transform();
}

// --- pools -------------------------------------------------------------------------

uint32_t PoolManager::PoolIndexFor(const GameObject* original, bool create) {
    if (!original || !original->alive()) return kNoPool;
    if (auto it = byTemplate_.find(original->instanceId()); it != byTemplate_.end()) return it->second;
    if (!create) return kNoPool;
    Pool pool;
    pool.original = const_cast<GameObject*>(original);
    // Read once, when the pool is made: scaling the template later does not change what its spawns
    // are reset to.
    pool.originalScale = original->transform().localScale();
    pools_.push_back(std::move(pool));
    const auto index = static_cast<uint32_t>(pools_.size() - 1);
    byTemplate_.emplace(original->instanceId(), index);
    return index;
}

// The pointer is good only until another pool is added, which may move the vector's storage; code
// that can add pools should hold the index.
PoolManager::Pool* PoolManager::PoolFor(const GameObject* original, bool create) {
    const uint32_t i = PoolIndexFor(original, create);
    return i == kNoPool ? nullptr : &pools_[i];
}

bool PoolManager::RegisterTemplate(std::string_view name, const GameObject* original, int preload) {
    if (name.empty() || !original || !original->alive()) {
        Debug::LogError("PoolManager.RegisterTemplate: a name and a template are needed ('" + std::string(name) + "')");
        return false;
    }
    PurgeDeadTemplates();
    const uint32_t index = PoolIndexFor(original, true);
    if (auto it = byName_.find(name); it != byName_.end()) it->second = index;
    else byName_.emplace(std::string(name), index);
    // Counts the instances already free: with 2 free and a preload of 5, three are made. A smaller
    // preload removes none. On a failure the name stays registered, along with the instances made
    // so far.
    while (static_cast<int>(pools_[index].free.size()) < preload)
        if (MakeInstance(index) < 0) return false;
    return true;
}

bool PoolManager::IsRegistered(std::string_view name) const { return byName_.find(name) != byName_.end(); }

// Returns the new slot, or -1 when the template is gone or cannot be instantiated. The slot is
// also pushed on the back of the free list, where TakeFree expects it.
int PoolManager::MakeInstance(uint32_t poolIndex) {
    Pool& pool = pools_[poolIndex];
    const GameObject* original = pool.original.get();
    if (!original) return -1;
    root();
    // Made under the inactive stash: no Awake or OnEnable until the instance is spawned.
    GameObject* go = Instantiate(original, &stash_->transform(), false);
    if (!go) return -1;
    ++instantiated_;
    go->SetName(original->name());
    // Switched off itself before it leaves the inactive stash; under the active root it would
    // otherwise wake up at once.
    go->SetActive(false);
    go->transform().SetParent(root(), false);
    uint32_t slot;
    if (!pool.vacant.empty()) {
        slot = pool.vacant.back();
        pool.vacant.pop_back();
        pool.slots[slot] = Slot{Ref<GameObject>(go), false};
    } else {
        slot = static_cast<uint32_t>(pool.slots.size());
        pool.slots.push_back(Slot{Ref<GameObject>(go), false});
    }
    byInstance_[go->instanceId()] = Handle{poolIndex, slot};
    pool.free.push_back(slot);
    return static_cast<int>(slot);
}

void PoolManager::Forget(uint32_t poolIndex, uint32_t slot) {
    Pool& pool = pools_[poolIndex];
    Slot& s = pool.slots[slot];
    // The id has to be read before the slot is cleared. The slot must already be off the free
    // list, as it is about to be listed as vacant for MakeInstance to refill.
    byInstance_.erase(s.object.id());
    s = Slot{};
    pool.vacant.push_back(slot);
}

int PoolManager::TakeFree(uint32_t poolIndex) {
    Pool& pool = pools_[poolIndex];
    while (!pool.free.empty()) {
        // Last in, first out: the most recently despawned instance is reused first.
        const uint32_t slot = pool.free.back();
        pool.free.pop_back();
        if (pool.slots[slot].object) return static_cast<int>(slot);
        Forget(poolIndex, slot);  // destroyed while despawned: a new one takes its place
    }
    if (MakeInstance(poolIndex) < 0) return -1;
    const uint32_t slot = pool.free.back();
    pool.free.pop_back();
    return static_cast<int>(slot);
}

void PoolManager::PurgeDeadTemplates() {
    // A scene template that went with its scene leaves a pool nobody can spawn from:
    // its idle instances only hold memory.
    for (uint32_t p = 0; p < pools_.size(); ++p) {
        Pool& pool = pools_[p];
        if (pool.original || pool.slots.empty()) continue;
        // A slot whose object was destroyed counts as idle even when it is still marked spawned.
        auto idle = [](const Slot& s) { return !s.spawned || !s.object; };
        for (Slot& slot : pool.slots) {
            if (!idle(slot)) continue;
            if (GameObject* go = slot.object.get()) Destroy(go);
            byInstance_.erase(slot.object.id());
        }
        // Closing the gaps renumbers the survivors: if slots 1 and 3 of four are spawned, they
        // become 0 and 1. Their handles must be rewritten, and the free and vacant lists, which
        // hold old numbers, emptied.
        std::erase_if(pool.slots, idle);
        // Spawned ones stay known so that Despawn can still take them back; new handles.
        for (uint32_t s = 0; s < pool.slots.size(); ++s) byInstance_[pool.slots[s].object.id()] = Handle{p, s};
        pool.free.clear();
        pool.vacant.clear();
    }
}

// --- spawning ----------------------------------------------------------------------

GameObject* PoolManager::Activate(uint32_t poolIndex, uint32_t slot, const Vector3& position,
                                  const Quaternion& rotation, Transform* parent) {
    Pool& pool = pools_[poolIndex];
    GameObject* go = pool.slots[slot].object.get();
    // Set before SetActive, so that a Despawn called from OnEnable finds the instance spawned and
    // takes it back instead of ignoring it.
    pool.slots[slot].spawned = true;
    Transform& t = go->transform();
    t.SetParent(parent ? parent : root(), false);
    t.SetLocalScale(pool.originalScale);
    // The world placement comes after the parent is set, because it has to hold under the final
    // parent.
    t.SetPositionAndRotation(position, rotation);
    const Ref<GameObject> ref(go);
    go->SetActive(true);  // Awake (first time) and OnEnable run here and may despawn it again
    return ref.get();
}

GameObject* PoolManager::Spawn(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    if (!original || !original->alive()) {
        LogMissingTemplate();
        return nullptr;
    }
    const uint32_t index = PoolIndexFor(original, true);
    const int slot = TakeFree(index);
    if (slot < 0) return nullptr;
    return Activate(index, static_cast<uint32_t>(slot), position, rotation, parent);
}

GameObject* PoolManager::Spawn(std::string_view name, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    const auto it = byName_.find(name);
    if (it == byName_.end()) {
        Debug::LogError("PoolManager.Spawn: no pooled object named '" + std::string(name) + "'");
        return nullptr;
    }
    const uint32_t index = it->second;
    // Checked before TakeFree, which could still hand out an idle instance of a dead template:
    // those are purged only by RegisterTemplate and DespawnAll.
    if (!pools_[index].original) {
        Debug::LogError("PoolManager.Spawn: the template of '" + std::string(name) + "' was destroyed");
        return nullptr;
    }
    const int slot = TakeFree(index);
    if (slot < 0) return nullptr;
    return Activate(index, static_cast<uint32_t>(slot), position, rotation, parent);
}

void PoolManager::Despawn(GameObject* instance) {
    if (!instance || !instance->alive()) return;
    const auto it = byInstance_.find(instance->instanceId());
    if (it == byInstance_.end()) {
        Debug::LogWarning("PoolManager.Despawn: '" + instance->name() + "' was not spawned by the pool; destroying it");
        Destroy(instance);
        return;
    }
    const Handle h = it->second;
    Slot& slot = pools_[h.pool].slots[h.slot];
    if (!slot.spawned) return;
    // Cleared before SetActive, so a second Despawn from OnDisable returns at the check above.
    slot.spawned = false;
    const Ref<GameObject> ref(instance);
    instance->SetActive(false);  // OnDisable may destroy it
    if (!ref) return;
    instance->transform().SetParent(root(), false);
    if (!pools_[h.pool].original) {
        // Nothing can spawn it again.
        byInstance_.erase(instance->instanceId());
        Destroy(instance);
        return;
    }
    // Listed as free only now, when it is inactive and back under the root, so a Spawn from
    // OnDisable cannot pick this same instance. The pool is looked up again by index because such
    // a Spawn may have moved the vectors.
    pools_[h.pool].free.push_back(h.slot);
}

void PoolManager::DespawnAll() {
    // Despawning runs OnDisable, which may spawn or despawn: walk by index.
    for (uint32_t p = 0; p < pools_.size(); ++p)
        for (uint32_t s = 0; s < pools_[p].slots.size(); ++s) {
            Slot& slot = pools_[p].slots[s];
            if (!slot.spawned) continue;
            if (GameObject* go = slot.object.get()) {
                Despawn(go);
            } else {
                slot.spawned = false;
                // The object went without a Despawn, for example with the scene it was spawned
                // under; its slot becomes vacant.
                Forget(p, s);
            }
        }
    // Runs last, when the instances despawned above are idle and can be cleared from pools without
    // a template.
    PurgeDeadTemplates();
}

bool PoolManager::IsSpawned(const GameObject* instance) const {
    if (!instance || !instance->alive()) return false;
    const auto it = byInstance_.find(instance->instanceId());
    return it != byInstance_.end() && pools_[it->second.pool].slots[it->second.slot].spawned;
}

int PoolManager::spawnedCount() const {
    int n = 0;
    for (const Pool& pool : pools_)
        for (const Slot& s : pool.slots) n += s.spawned && s.object ? 1 : 0;
    return n;
}

int PoolManager::instanceCount() const {
    int n = 0;
    for (const Pool& pool : pools_)
        for (const Slot& s : pool.slots) n += s.object ? 1 : 0;
    return n;
}

}  // namespace engine
