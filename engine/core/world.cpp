/*
 * Creates GameObjects, walks their components through Awake, OnEnable, Start, the updates,
 * OnDisable and OnDestroy, and frees them. A change of parent or active flag first refreshes the
 * cached activeInHierarchy_ down the subtree; SyncLifecycle then compares it with what each
 * component has already been told and makes the missing calls. Newly enabled components wait in
 * startQueue_ for RunStarts, and the update passes skip those not yet started. Destruction goes in
 * stages: marking releases ids, Teardown makes the last callbacks, and FreeMarked drops whatever
 * is torn.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

World::World() = default;
World::~World() { DestroyAll(); }

World& World::Current() { return Engine::Current().world(); }

GameObject* World::CreateObject(std::string name, Transform* parent, bool asTemplate) {
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject* go = owned.get();
    go->serial_ = nextSerial_++;
    go->template_ = asTemplate;
    // Templates belong to no scene, hence -1.
    go->sceneHandle_ = asTemplate ? -1 : targetScene_;
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.SetParent(parent, false);
    } else {
        // A root has nothing above it to inherit from, so it counts as having an active parent; a
        // template still comes out inactive.
        UpdateActiveInHierarchy(*go, true);
    }
    return go;
}

void World::UpdateActiveInHierarchy(GameObject& go, bool parentActive) {
    // The result is handed down, so one inactive, template or queued object switches off its whole
    // subtree. The children's activeSelf_ is untouched, so they come back with the parent.
    go.activeInHierarchy_ = parentActive && go.activeSelf_ && !go.template_ && !go.destroyQueued_;
    for (Transform* child : go.transform_.children_) UpdateActiveInHierarchy(*child->owner_, go.activeInHierarchy_);
}

void World::SetSceneRecursive(GameObject& go, int handle, bool asTemplate) {
    go.sceneHandle_ = handle;
    go.template_ = asTemplate;
    for (Transform* child : go.transform_.children_) SetSceneRecursive(*child->owner_, handle, asTemplate);
}

// Takes scene and template flag from the new parent; an object that becomes a root keeps its own.
// The flags must be settled before the sync, which reads them.
void World::OnParentChanged(GameObject& go) {
    if (Transform* p = go.transform_.parent()) {
        GameObject& parent = *p->owner_;
        SetSceneRecursive(go, parent.sceneHandle_, parent.template_);
        UpdateActiveInHierarchy(go, parent.activeInHierarchy_);
    } else {
        UpdateActiveInHierarchy(go, true);
    }
    SyncLifecycle(go);
}

void World::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    const Transform* p = go.transform_.parent();
    UpdateActiveInHierarchy(go, p ? p->owner_->activeInHierarchy_ : true);
    SyncLifecycle(go);
}

void World::RegisterComponent(Component& c) {
    behaviours_.push_back(&c);
    if (c.wantsUpdate_) {
        // The slot is the index the entry is about to get: with two updaters present, the new one
        // gets slot 2.
        c.updateSlot_ = static_cast<uint32_t>(updaters_.size());
        updaters_.push_back(&c);
        updateLive_.push_back(1);
    }
    if (c.wantsLateUpdate_) {
        c.lateUpdateSlot_ = static_cast<uint32_t>(lateUpdaters_.size());
        lateUpdaters_.push_back(&c);
        lateUpdateLive_.push_back(1);
    }
    if (building()) {
        // Queues the owner, since EndBuild syncs whole objects. Duplicates do no harm: a second
        // sync finds nothing left to change.
        buildPending_.emplace_back(c.owner_);
        return;
    }
    SyncComponent(c);
}

void World::SyncComponent(Component& c) {
    if (!c.alive() || !c.owner_) return;
    GameObject& go = *c.owner_;
    if (go.activeInHierarchy_ && !c.awoken_) {
        // Each flag is set before its callback, so a callback that leads back here does not repeat
        // the call.
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component. It needs only an active object, so it also runs
        // on a component with enabled_ false.
        if (!c.alive()) return;
    }
    const bool want = go.activeInHierarchy_ && c.enabled_;
    if (want && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        MarkDue(c);
        c.OnEnable();
        // started_ is not reset on disable, so enabling again calls OnEnable but not Start.
        if (c.alive() && !c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    // Disabling just the component leaves its routines running; an inactive object stops them.
    if (!go.activeInHierarchy_ && c.alive()) Engine::Current().routines().StopAllOwnedBy(c.instanceId());
}

void World::SyncLifecycle(GameObject& go) {
    if (building()) {
        buildPending_.emplace_back(&go);
        return;
    }
    if (!go.alive()) return;
    // Indexed with the size read each time, because callbacks may add components or children and
    // invalidate iterators.
    for (size_t i = 0; i < go.components_.size(); ++i) SyncComponent(*go.components_[i]);
    for (size_t i = 0; i < go.transform_.children_.size(); ++i) SyncLifecycle(*go.transform_.children_[i]->owner_);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (buildDepth_ == 0) return;
    // Only the outermost close goes on: with two builds open, the first EndBuild brings the depth
    // to 1 and returns.
    if (--buildDepth_ > 0) return;
    // Moved out first, so a callback that opens its own build fills a fresh list instead of
    // changing the one being walked.
    auto pending = std::move(buildPending_);
    buildPending_.clear();
    for (auto& ref : pending)
        if (GameObject* go = ref.get()) SyncLifecycle(*go);
}

BuildScope::BuildScope() { World::Current().BeginBuild(); }
BuildScope::~BuildScope() { World::Current().EndBuild(); }

// --- destruction ------------------------------------------------------------------

void World::MarkDestroyed(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    // Routines are found by instance id, so they stop before the id is released.
    if (c.alive()) Engine::Current().routines().StopAllOwnedBy(c.instanceId());
    c.ReleaseId();
}

void World::MarkDestroyed(GameObject& go) {
    if (!go.destroyQueued_) {
        go.destroyQueued_ = true;
        go.ReleaseId();
        go.transform_.ReleaseId();
        for (auto& c : go.components_) MarkDestroyed(*c);
    }
    // Runs even when the object was already marked, so that children attached since then are
    // marked too.
    for (Transform* child : go.transform_.children_) MarkDestroyed(*child->owner_);
}

void World::Destroy(GameObject& go) {
    if (go.destroyQueued_) return;
    MarkDestroyed(go);
    // Only the top of the subtree is queued; Teardown finds the children. The memory stays valid
    // until FreeMarked runs.
    destroyQueue_.push_back(&go);
}

void World::Destroy(Component& c) {
    if (c.destroyQueued_) return;
    MarkDestroyed(c);
    componentDestroyQueue_.push_back(&c);
}

void World::Teardown(Component& c) {
    if (c.torn_) return;
    c.torn_ = true;
    // OnDisable answers an earlier OnEnable and OnDestroy an earlier Awake; a component that never
    // woke gets neither.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
}

void World::Teardown(GameObject& go) {
    MarkDestroyed(go);  // catches children added after Destroy was called
    if (go.torn_) return;
    go.torn_ = true;
    for (size_t i = 0; i < go.components_.size(); ++i) Teardown(*go.components_[i]);
    for (size_t i = 0; i < go.transform_.children_.size(); ++i) Teardown(*go.transform_.children_[i]->owner_);
}

void World::FreeMarked() {
    const auto torn = [](Component* c) { return c->torn_; };
    // The raw pointer lists are cleared of torn components first, while torn_ can still be read
    // through them.
    std::erase_if(behaviours_, torn);
    // Compacts a pass list and its bytes together; the survivors learn their new places.
    const auto compact = [](std::vector<Component*>& list, std::vector<uint8_t>& live, uint32_t Component::*slot) {
        // With three entries and the middle one torn, the third moves from index 2 to 1 and its
        // slot becomes 1, which keeps MarkDue writing to the right byte.
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->torn_) continue;
            list[kept] = list[i];
            live[kept] = live[i];
            list[kept]->*slot = static_cast<uint32_t>(kept);
            ++kept;
        }
        list.resize(kept);
        live.resize(kept);
    };
    compact(updaters_, updateLive_, &Component::updateSlot_);
    compact(lateUpdaters_, lateUpdateLive_, &Component::lateUpdateSlot_);
    for (auto& go : objects_) {
        if (go->torn_) continue;
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->torn_; });
    }
    // Only the topmost torn object hangs on a surviving parent; it must leave that child list
    // before it is freed.
    for (auto& go : objects_)
        if (go->torn_ && go->transform_.parent_ && !go->transform_.parent_->owner_->torn_)
            go->transform_.DetachFromParentList();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->torn_; });
}

void World::FlushDestroys() {
    // Teardown callbacks may destroy more; those land in the emptied queues and are handled in the
    // next round.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto gos = std::move(destroyQueue_);
        auto comps = std::move(componentDestroyQueue_);
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        for (Component* c : comps) Teardown(*c);
        for (GameObject* go : gos) Teardown(*go);
        FreeMarked();
    }
}

// Frees the object before returning, so the caller's reference is dead afterwards.
void World::DestroyImmediate(GameObject& go) {
    MarkDestroyed(go);
    Teardown(go);
    FreeMarked();
}

void World::DestroyImmediate(Component& c) {
    MarkDestroyed(c);
    Teardown(c);
    FreeMarked();
}

void World::MoveRootToScene(GameObject& root, int sceneHandle) { SetSceneRecursive(root, sceneHandle, root.template_); }

void World::DestroyScene(int sceneHandle) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        // Roots suffice, because Teardown walks down to the children.
        if (go.sceneHandle_ == sceneHandle && !go.transform_.parent() && !go.torn_) Teardown(go);
    }
    FreeMarked();
}

void World::DestroyAll() {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->transform_.parent()) Teardown(*objects_[i]);
    FreeMarked();
    // FreeMarked keeps whatever is not torn; the clears drop the rest.
    objects_.clear();
    behaviours_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    updateLive_.clear();
    lateUpdateLive_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

// --- frame passes -----------------------------------------------------------------

void World::RunStarts() {
    // A Start that activates other components queues them anew, and they start within this same
    // call.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_) continue;  // re-queued when enabled again
            c->started_ = true;
            // A pass may have zeroed the byte while the component waited for its Start.
            MarkDue(*c);
            c->Start();
        }
    }
}

void World::RunUpdates() {
    // Fixing n leaves components registered during the pass for the next one: with five at the
    // start, a sixth waits. The second bound covers a list that shrinks meanwhile.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n && i < updaters_.size(); ++i) {
        if (!updateLive_[i]) continue;
        Component* c = updaters_[i];
        if (c->started_ && c->enabledCalled_ && c->alive()) c->Update();
        else updateLive_[i] = 0;
    }
}

void World::MarkDue(Component& c) {
    // Components without the matching override hold kNoSlot and have no byte to set.
    if (c.updateSlot_ != Component::kNoSlot) updateLive_[c.updateSlot_] = 1;
    if (c.lateUpdateSlot_ != Component::kNoSlot) lateUpdateLive_[c.lateUpdateSlot_] = 1;
}

void World::RunLateUpdates() {
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n && i < lateUpdaters_.size(); ++i) {
        if (!lateUpdateLive_[i]) continue;
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabledCalled_ && c->alive()) c->LateUpdate();
        else lateUpdateLive_[i] = 0;
    }
}

void World::BroadcastApplicationPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        // started_ is not asked for, so an enabled component can hear of a pause before its Start.
        if (c->enabledCalled_ && c->alive()) c->OnApplicationPause(paused);
    }
}

void World::BroadcastApplicationQuit() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c->enabledCalled_ && c->alive()) c->OnApplicationQuit();
    }
}

}  // namespace engine
