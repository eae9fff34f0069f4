#include "game/common/base_controller.h"

#include "engine/core/engine.h"
#include "game/shell/main_controller.h"

namespace Controllers {
namespace {

// The cache lives with the engine: a new engine (a new run, a new test) must never
// see a reference into the object table of the one before.
struct MainControllerCache final : engine::EngineService {
    engine::Ref<Controllers::MainController> cached;
};

}  // namespace

Controllers::MainController* BaseController::MainController() {
    auto& cache = engine::Engine::Current().Service<MainControllerCache>();
    if (auto* found = cache.cached.get(); found && !found->IsDestroyed) return found;
    cache.cached = engine::FindObjectOfType<Controllers::MainController>();
    return cache.cached.get();
}

void BaseController::OnDestroy() { IsDestroyed = true; }

}  // namespace Controllers
