#pragma once
// Offline earnings: once per application start, 1 s after this controller starts,
// pays the time since the game last went to the background
// (SaveGameData.LastOfflineDateTime) at the level's rate (GemManager::GetOfflineGem,
// gems per minute), for at most MAX_OFFLINE_MINUTES, when the player was away at least
// GameConfig::minOfflineTime minutes. The amount is offered in PopupOfflineEarning.
//
// Nothing is paid on the player's very first start, for a time that was never
// recorded, or for a clock set back (a negative span).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/base_controller.h"

namespace Controllers {

class OfflineProgress final : public engine::ComponentOf<OfflineProgress, BaseController> {
public:
    static constexpr int MAX_OFFLINE_MINUTES = 480;
    static constexpr float DELAY_SECONDS = 1;

    // Computes the amount and opens the popup when there is one.
    void CalculateOfflineProgress();
    // Waits DELAY_SECONDS, then CalculateOfflineProgress().
    engine::Routine DelayCalculateOfflineProgress();

    // The amount for `totalMinutes` away: 0 below `minOfflineTime` or for a negative
    // span, else rate x min(whole minutes, MAX_OFFLINE_MINUTES).
    static int64_t OfflineGem(double totalMinutes, int minOfflineTime, int64_t rate);

    void Start() override;

private:
    engine::Routine Begin();
};

}  // namespace Controllers
