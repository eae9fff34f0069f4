/*
 * Queues work and drains it from an engine phase hook, which is removed when the service is
 * destroyed.
 */
#include "game/services/startup/kit_main_thread.h"

namespace Zeo::MOD {

KitMainThread::KitMainThread() : engine_(&engine::Engine::Current()) {
    hookId_ = engine_->AddPhaseHook(engine::FramePhase::PlatformEvents, [this] { Run(); });
}

KitMainThread::~KitMainThread() { engine_->RemovePhaseHook(hookId_); }

void KitMainThread::Post(std::function<void()> work) {
    if (work) engine::Engine::Current().Service<KitMainThread>().queue_.push_back(std::move(work));
}

void KitMainThread::Run() {
    // Emptying the queue first lets work call Post without changing the vector being looped over.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& work : batch) work();
}

}  // namespace Zeo::MOD
