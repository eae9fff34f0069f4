#include "engine/render/health_bar_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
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
    bar->manager_.reset();
    engine::Destroy(bar->gameObject());
}

void HealthBarManager::ReleaseAll() {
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
    std::erase_if(bars_, [](const Ref<HealthBar>& b) { return !b; });
    for (size_t i = 0; i < bars_.size();) {
        HealthBar* bar = bars_[i].get();
        if (bar->hadTarget_ && !bar->target_) {
            Release(bar);  // takes it out of bars_
            continue;
        }
        bar->Follow();
        ++i;
    }
}

void HealthBarManager::RemapReferences(const CloneMap& map) {
    for (Ref<HealthBar>& b : bars_) map.Remap(b);
}

}  // namespace engine
