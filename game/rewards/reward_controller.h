#pragma once
// Decides when the lucky reward flies: once per level, as soon as a rewarded video is
// ready and the level allows it (UserData.CurrentLevel at least
// GameConfig::levelForTutorial and RemoteConfigData::FreeCoinShow). Lives with the
// main controller (registered among the app's parts as the lucky reward) and survives
// scene changes. Nothing flies before the first level has started.
//
//   RewardController* lucky = IAppParts::FindLuckyReward();
//   lucky->CheckAndShowReward();  // a level starts (battle controller)
//   lucky->Stop();                // a battle starts, delete mode
//   lucky->Hide(); ... Show();    // a new unit's presentation
#include "engine/core/component.h"
#include "game/common/base_controller.h"

namespace Puzzle {

class LuckyReward;

class RewardController final : public engine::ComponentOf<RewardController, Controllers::BaseController> {
public:
    engine::Ref<LuckyReward> reward;
    bool isShowing = false;  // the reward has been shown at this level

    // A new level: the reward hidden, its path fitted to the main camera's view, the
    // flight back at its start and paused; the reward may show again.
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
    // Fits the reward's path to the view of the camera the level is seen through.
    void FitToMainCamera();

    // Out at this level: shown and not stopped since.
    bool _isOut = false;
    // A level has started (CheckAndShowReward): until then there is no level to fly over.
    bool _isLevelStarted = false;
};

}  // namespace Puzzle
