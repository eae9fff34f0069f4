/*
 * Gives access to the current engine's render world and lists its cameras by ascending depth. The
 * sorted copy is rebuilt only when depthOrderDirty_ is set.
 */
#include "engine/render/render_world.h"

#include "engine/render/camera.h"

namespace engine {

RenderWorld& RenderWorld::Current() { return Engine::Current().Service<RenderWorld>(); }

RenderWorld* RenderWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<RenderWorld>() : nullptr;
}

std::span<Camera* const> RenderWorld::camerasByDepth() {
    if (depthOrderDirty_) {
        byDepth_.assign(cameras_.items.begin(), cameras_.items.end());
        // Insertion sort: stable, allocation-free, and the list is a handful long.
        for (size_t i = 1; i < byDepth_.size(); ++i) {
            Camera* c = byDepth_[i];
            size_t j = i;
            // The strict comparison leaves cameras of equal depth in list order.
            for (; j > 0 && byDepth_[j - 1]->depth() > c->depth(); --j) byDepth_[j] = byDepth_[j - 1];
            byDepth_[j] = c;
        }
        depthOrderDirty_ = false;
    }
    // The span views byDepth_, so a later rebuild can invalidate it.
    return byDepth_;
}

}  // namespace engine
