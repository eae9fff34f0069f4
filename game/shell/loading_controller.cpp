/*
 * Drives the loading screen: the next scene loads in the background with its activation held back
 * while a coroutine moves the bar and the text. Start prepares the screen and launches that
 * routine, which loops until the load is done. Once the load reaches its held-back stage and the
 * fetch needs no more waiting, the tuning and the end-of-loading hook run one time, and then
 * activation is allowed.
 */
#include "game/shell/loading_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/common/date_time.h"
#include "game/common/game_info.h"
#include "game/data/records/data_manager.h"
#include "game/services/game_services.h"
#include "game/shell/popup_gdpr.h"

namespace Controllers {
namespace {

constexpr float kHeldBackProgress = 0.9f;  // a load whose activation is held back stops here
constexpr float kTickPerCycle = 0.1f;
constexpr float kSliderTween = 0.1f;
constexpr float kCycleWait = 0.02f;

}  // namespace

// Rounds to the nearest whole percent, halves away from zero: 0.456 becomes 45.6 and then "46%".
std::string LoadingController::PercentText(float progress) {
    const float percent = progress * 100.0f;
    return fmt::format("{}%", std::lround(static_cast<double>(percent)));
}

void LoadingController::Start() {
    _tickWaitData = 0;
    if (sliderBar) sliderBar->gameObject()->SetActive(true);
    if (loadingText) loadingText->SetText("Loading...");
    Puzzle::GameServices& kit = Puzzle::GameServices::Current();
    if (kit.ConsentAsked() && !Puzzle::Data::DataManager::Instance().UserData.IsAcceptGDPR() && PopupGDPR)
        PopupGDPR->Show();
    StartCoroutine(LoadRoutine());
    GameInfo::SetTimeLoadingStart(std::chrono::system_clock::now());
}

engine::Routine LoadingController::LoadRoutine() {
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(NEXT_SCENE);
    if (!load) co_return;
    load->allowSceneActivation = false;
    if (!Puzzle::GameServices::Current().IsFetchDone)
        engine::Debug::Log("No remote configuration is wired: loading waits for no fetch");
    while (!load->isDone) {
        // Stretches the held-back range over the whole bar: 0.45 / 0.9 shows 50%, 0.9 shows 100%,
        // and the clamp keeps it there when progress runs on to 1.
        const float p = std::clamp(load->progress / kHeldBackProgress, 0.0f, 1.0f);
        if (sliderBar) {
            // The tween lasts 0.1 s but the wait is only 0.02 s, so the last one can still be
            // running and would fight the new target.
            engine::Tweens::Kill(sliderBar.get());
            engine::ui::DOValue(sliderBar.get(), p, kSliderTween);
        }
        if (loadingText) {
            // Read before this cycle's tick is added. Ten float steps of 0.1 sum to just above 1,
            // so the eleventh cycle at 100% is the first to show the waiting text.
            const float before = _tickWaitData;
            if (p >= 1) _tickWaitData += kTickPerCycle;
            loadingText->SetText(before > 1 ? "Waiting Data..." : PercentText(p));
        }
        co_await engine::WaitForSeconds(kCycleWait);
        if (!_allTaskLoadDone && load->progress >= kHeldBackProgress &&
            Puzzle::GameServices::Current().FetchDoneOrAbsent()) {
            _allTaskLoadDone = true;
            _callLoadNextScene = true;
            // Before the game scene comes up, so the first level plays with the fetched tuning.
            Puzzle::GameServices::Current().ApplyRemoteTuningOnce();
            if (auto& loadingEnd = Puzzle::GameServices::Current().LoadingEnd) loadingEnd();
        }
        if (_callLoadNextScene) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

void LoadingController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(loadingText);
    map.Remap(sliderBar);
    map.Remap(PopupGDPR);
}

}  // namespace Controllers
