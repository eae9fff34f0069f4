#pragma once
// Decides when the lucky reward flies: once per level, as soon as a rewarded video is
// ready and the level allows it (UserData.CurrentLevel at least
// GameConfig::levelForTutorial and RemoteConfigData::FreeCoinShow). Lives with the
// main controller (registered as its RewardController) and survives scene changes.
//
//   main->RewardController->CheckAndShowReward();  // a level starts
//   main->RewardController->Stop();                // a battle starts
#include "engine/core/component.h"
#include "game/common/base_controller.h"

namespace Puzzle {

class LuckyReward;

class RewardController final : public engine::ComponentOf<RewardController, Controllers::BaseController> {
public:
    engine::Ref<LuckyReward> reward;
    bool isShowing = false;  // the reward has been shown at this level

    // A new level: the flight back at its start and paused; the reward may show again.
    void CheckAndShowReward();
    // A video is ready and the level allows the reward.
    bool CheckReward() const;
    // Takes the reward away for the rest of the level (a battle, a collected reward).
    void Stop();
    // Hide for a while and bring back: the new-unit presentation. Show brings back only a
    // reward that is out at this level and was neither collected nor stopped.
    void Show();
    void Hide();

    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Register();

    // Out at this level: shown and not stopped since.
    bool _isOut = false;
};

}  // namespace Puzzle
