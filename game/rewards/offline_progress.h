#pragma once
// Offline earnings: once per application start, pays the time since the game last went
// to the background (SaveGameData.LastOfflineDateTime) at the level's rate
// (GemManager::GetOfflineGem, gems per minute), for at most MAX_OFFLINE_MINUTES, when
// the player was away at least GameConfig::minOfflineTime minutes. The amount is
// offered in PopupOfflineEarning over the level: the computation waits until the first
// level stands before the player (the loading screens close every popup), then
// DELAY_SECONDS more. A popup closed by a scene load before it was paid opens again
// over the next level.
//
// Until the time away is paid, or found to pay nothing, the time the game last went to
// the background stays where it is (IsSettled; the main controller's pause save keeps
// it), so leaving the game early loses nothing; the payment moves it on to now in the
// same write as the gems.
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
    // Waits for the level (LevelIsUp), then DELAY_SECONDS, then CalculateOfflineProgress().
    engine::Routine DelayCalculateOfflineProgress();

    // The time away of this start has been paid, or there is nothing to pay.
    bool IsSettled() const { return _isSettled; }
    // A level scene stands before the player: its battle controller is ready and the
    // loading cover has gone, or the player is past the last level.
    static bool LevelIsUp();

    // The amount for `totalMinutes` away: 0 below `minOfflineTime` or for a negative
    // span, else rate x min(whole minutes, MAX_OFFLINE_MINUTES).
    static int64_t OfflineGem(double totalMinutes, int minOfflineTime, int64_t rate);

    void Awake() override;
    void Start() override;

private:
    void Register();
    engine::Routine Begin();
    // Keeps the amount on offer until it is paid (see the header comment).
    engine::Routine KeepOffered(int64_t amount);

    bool _isSettled = false;
};

}  // namespace Controllers
