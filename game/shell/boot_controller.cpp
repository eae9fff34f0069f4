/*
 * Sets the frame rate, then moves from the first scene to the loading scene in a coroutine that
 * stays with the load until it reports done.
 */
#include "game/shell/boot_controller.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace Controllers {

void BootController::Awake() { engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE); }

void BootController::Start() { StartCoroutine(LoadLoadingScene()); }

engine::Routine BootController::LoadLoadingScene() {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForSeconds(DELAY_BEFORE_LOADING);
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync("Loading");
    // Without an operation there is no isDone to poll.
    if (!load) co_return;
    auto done = [load] { return load->isDone; };
    co_await engine::WaitUntil(done);
}

}  // namespace Controllers
