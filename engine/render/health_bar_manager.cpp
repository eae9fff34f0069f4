/*
 * Creates health bars as child objects, tracks them in one list and moves them to their targets
 * each LateUpdate. Every way of giving a bar back clears its manager link before destroying its
 * object. The list may hold dead references for a while; they are swept out by Request(),
 * Release() and LateUpdate().
 */
#include "engine/render/health_bar_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/health_bar.h"

namespace engine {

HealthBar* HealthBarManager::Request() {
    if (!alive() || !gameObject()) return nullptr;
    GameObject* go = GameObject::Create("HealthBar", &transform());
    auto* bar = go->AddComponent<HealthBar>();
    bar->manager_ = this;
    bar->fillColor = fillColor;
    bar->backgroundColor = backgroundColor;
    bar->size = barSize;
    std::erase_if(bars_, [](const Ref<HealthBar>& b) { return !b; });
    bars_.push_back(bar);
    return bar;
}

void HealthBarManager::Release(HealthBar* bar) {
    if (!bar || !bar->alive() || bar->manager_.get() != this) return;
    std::erase_if(bars_, [bar](const Ref<HealthBar>& b) { return !b || b.get() == bar; });
    // With the link cleared, a second Release() of the same bar fails the manager check above and
    // does nothing.
    bar->manager_.reset();
    engine::Destroy(bar->gameObject());
}

void HealthBarManager::ReleaseAll() {
    // The list is emptied before any bar is destroyed, so the loop walks a local copy that changes
    // to bars_ cannot disturb.
    auto bars = std::move(bars_);
    bars_.clear();
    for (const Ref<HealthBar>& b : bars)
        if (HealthBar* bar = b.get()) {
            bar->manager_.reset();
            engine::Destroy(bar->gameObject());
        }
}

int HealthBarManager::activeCount() const {
    return static_cast<int>(std::count_if(bars_.begin(), bars_.end(), [](const Ref<HealthBar>& b) { return bool(b); }));
}

void HealthBarManager::LateUpdate() {
    // One pass: drops bars destroyed elsewhere, releases those whose target went and
    // moves the rest, keeping the order. Following moves only transforms, so nothing
    // can hand out or take back a bar meanwhile.
    size_t kept = 0;
    // Compacts in place: kept never passes i, so no unread entry is overwritten. With A, a dead B
    // and C, C moves to slot 1 and the resize leaves two.
    for (size_t i = 0; i < bars_.size(); ++i) {
        HealthBar* bar = bars_[i].get();
        if (!bar) continue;
        const Transform* target = bar->target_.get();
        if (!target) {
            if (bar->hadTarget_) {
                bar->manager_.reset();
                engine::Destroy(bar->gameObject());
            } else {
                bars_[kept++] = bars_[i];
            }
            continue;
        }
        bar->FollowTarget(*target);
        bars_[kept++] = bars_[i];
    }
    bars_.resize(kept);
}

void HealthBarManager::RemapReferences(const CloneMap& map) {
    for (Ref<HealthBar>& b : bars_) map.Remap(b);
}

}  // namespace engine
