/*
 * Works out, once per start, whether the time away earns gems, and keeps the popup with them on
 * offer until it is paid. Start launches Begin, which filters out the cases with nothing to pay
 * and otherwise waits for the level before CalculateOfflineProgress runs. That either settles the
 * matter or shows the popup and hands over to KeepOffered. The shared result is _isSettled: it
 * only goes from false to true, and a new branch that ends with nothing to pay must set it too.
 */
#include "game/rewards/offline_progress.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/battle/game_controller.h"
#include "game/common/date_time.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/gem_manager.h"
#include "game/rewards/popup_offline_earning.h"
#include "game/services/game_services.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {

void OfflineProgress::Awake() { Register(); }

void OfflineProgress::Start() {
    // The main controller may be made after this object.
    Register();
    if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
    // A time never recorded has nothing to pay, now or after an early pause records one.
    if (Puzzle::Data::DataManager::Instance().SaveGameData.LastOfflineDateTime.IsMinValue()) _isSettled = true;
    StartCoroutine(Begin());
}

void OfflineProgress::Register() {
    if (IAppParts* parts = IAppParts::Find()) parts->Register(*this);
}

bool OfflineProgress::LevelIsUp() {
    const IAppParts* parts = IAppParts::Find();
    if (!parts) return false;
    // Tested before the battle, so the wait also ends for a player with no level left;
    // CalculateOfflineProgress then settles without paying.
    if (const LevelSceneManager* levels = parts->Levels(); levels && levels->isFinished) return true;
    const Puzzle::GameController* game = parts->Battle();
    if (!game || !game->isReady()) return false;
    const UIGameController* hud = parts->Hud();
    // A missing HUD or loading cover counts as no cover, so the wait does not hang on an object
    // that is not there.
    return !hud || !hud->FakeLoading || !hud->FakeLoading->activeSelf();
}

engine::Routine OfflineProgress::Begin() {
    // The kit counts this start when the main controller starts it, which may come
    // later in this same frame.
    co_await engine::NextFrame{};
    const auto activity = Puzzle::GameServices::Current().Activity();
    if (activity) {
        engine::Debug::Log(fmt::format("Day {} Session {}", activity->day, activity->session));
        // Only the first session of day 0 is left out; a second session on the same day goes on to
        // the calculation. Without activity data this test is skipped.
        if (activity->day == 0 && activity->session == 1) {
            engine::Debug::Log("First time playing, not calculate");
            _isSettled = true;
            co_return;
        }
    }
    if (_isSettled) {
        engine::Debug::Log("No offline time recorded");
        co_return;
    }
    co_await DelayCalculateOfflineProgress();
}

engine::Routine OfflineProgress::DelayCalculateOfflineProgress() {
    co_await engine::WaitUntil(LevelIsUp);
    co_await engine::WaitForSeconds(DELAY_SECONDS);
    CalculateOfflineProgress();
}

engine::Routine OfflineProgress::KeepOffered(int64_t amount) {
    const engine::Ref<PopupOfflineEarning> popup = [] {
        const PopupController* popups = IAppParts::FindPopups();
        return popups ? popups->PopupOfflineEarning : engine::Ref<PopupOfflineEarning>();
    }();
    while (popup) {
        // The wait ends when the popup is destroyed, paid or hidden, and the lines after it tell
        // these apart. The popup is tested again after each wait because it may be gone by then.
        co_await engine::WaitUntil([popup] { return !popup || popup->IsPaid() || !popup->IsShowing(); });
        if (!popup) co_return;
        if (popup->IsPaid()) {
            // The popup has moved the time away on with the payment.
            _isSettled = true;
            co_return;
        }
        engine::Debug::Log("Offline earnings closed before they were paid: offered again over the level");
        co_await engine::NextFrame{};
        co_await engine::WaitUntil(LevelIsUp);
        co_await engine::WaitForSeconds(DELAY_SECONDS);
        // Offers the same amount as before; the time spent since the first offer is not added.
        if (popup) popup->Show(amount);
    }
}

int64_t OfflineProgress::OfflineGem(double totalMinutes, int minOfflineTime, int64_t rate) {
    // Written as a negated comparison so that NaN also gives 0, as a negative span does.
    if (!(totalMinutes >= 0) || totalMinutes < minOfflineTime || rate <= 0) return 0;
    // The cap is applied before the cast, so the value always fits. With a minimum of 10 and a
    // rate of 3, 125.7 minutes pay 125 x 3 = 375, and 600 minutes pay 480 x 3 = 1440.
    const int64_t minutes = static_cast<int64_t>(std::min(std::floor(totalMinutes), double{MAX_OFFLINE_MINUTES}));
    return rate * minutes;
}

void OfflineProgress::CalculateOfflineProgress() {
    const Puzzle::DateTime last = Puzzle::Data::DataManager::Instance().SaveGameData.LastOfflineDateTime;
    const Puzzle::DateTime now = Puzzle::DateTime::Now();
    engine::Debug::Log(fmt::format("LAST OFFLINE: {0}", last.ToString()));
    engine::Debug::Log(fmt::format("NOW: {0}", now.ToString()));
    if (last.IsMinValue()) {
        // Never went to the background: there is no time away to pay.
        engine::Debug::Log("No offline time recorded");
        _isSettled = true;
        return;
    }
    const double minutes = Puzzle::TotalMinutes(now - last);
    engine::Debug::Log(fmt::format("Offline for {0} minutes: ", minutes));
    if (minutes < 0) {
        engine::Debug::LogWarning("The clock is behind the last offline time: nothing is paid");
        _isSettled = true;
        return;
    }
    const Consts::GameConfig& config = Consts::GameConfig::Instance();
    if (minutes < config.minOfflineTime) {
        _isSettled = true;
        return;
    }

    // A level without a rate counts as 0, which makes the amount 0 and settles the time away
    // below.
    const int64_t rate = Puzzle::Data::GemManager::Instance().GetOfflineGem().value_or(0);
    const int64_t amount = OfflineGem(minutes, config.minOfflineTime, rate);
    const IAppParts* parts = IAppParts::Find();
    if (const LevelSceneManager* levels = parts ? parts->Levels() : nullptr;
        amount <= 0 || (levels && levels->isFinished)) {
        _isSettled = true;
        return;
    }
    PopupController* popups = parts ? parts->Popups() : nullptr;
    if (!popups || !popups->PopupOfflineEarning) {
        // Kept for a start that can offer it.
        engine::Debug::LogWarning("OfflineProgress: no offline earnings popup");
        return;
    }
    // Shown before KeepOffered starts, because that routine takes a popup that is not showing for
    // one closed unpaid. _isSettled stays false until the payment is seen there.
    popups->PopupOfflineEarning->Show(amount);
    StartCoroutine(KeepOffered(amount));
}

}  // namespace Controllers
