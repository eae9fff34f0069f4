#pragma once
// Hands the kit's local services' answers back on the main thread in the next frame's
// platform-events step, as the outside services they stand for would (never inside the
// call that asked). Work posted while the queue runs waits for the frame after.
// Dropped unrun when the engine goes.
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace Zeo::MOD {

class KitMainThread final : public engine::EngineService {
public:
    KitMainThread();
    ~KitMainThread() override;
    KitMainThread(const KitMainThread&) = delete;
    KitMainThread& operator=(const KitMainThread&) = delete;

    // Through the running engine's queue.
    static void Post(std::function<void()> work);

    size_t pendingCount() const { return queue_.size(); }

private:
    void Run();

    engine::Engine* engine_ = nullptr;
    int hookId_ = 0;
    std::vector<std::function<void()>> queue_;
};

}  // namespace Zeo::MOD
