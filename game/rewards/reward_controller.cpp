/*
 * Runs the lucky reward through each level: CheckAndShowReward rearms it, Update polls every frame
 * until CheckReward passes and launches it, and Stop, Hide and Show govern it from then on. Two
 * flags carry the state. isShowing stays set after the launch, even through Stop, so Update cannot
 * launch twice in a level; _isOut falls with Stop, so a later Show leaves the reward hidden.
 */
#include "game/rewards/reward_controller.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/data/config/game_config.h"
#include "game/data/config/remote_config_data.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/lucky_reward.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"

namespace Puzzle {

void RewardController::Awake() { Register(); }

// The main controller may be made after this object (it is added last to its tree).
void RewardController::Start() { Register(); }

void RewardController::Register() {
    if (Controllers::IAppParts* parts = Controllers::IAppParts::Find()) parts->Register(*this);
}

void RewardController::FitToMainCamera() {
    const engine::Camera* camera = engine::Camera::main();
    if (reward && camera) reward->FitToView(*camera);
}

void RewardController::CheckAndShowReward() {
    if (reward) {
        reward->Stop();
        FitToMainCamera();
        reward->RestartAndStop();
    }
    // Clearing this lets Update launch again on a coming frame.
    isShowing = false;
    _isOut = false;
    _isLevelStarted = true;
}

// Both level limits must be met, so the higher one decides: with limits of 3 and 5, the reward
// first flies at level 5.
bool RewardController::CheckReward() const {
    if (!GameServices::Current().VideoReady()) return false;
    const int level = Data::DataManager::Instance().UserData.CurrentLevel();
    return level >= Consts::GameConfig::Instance().levelForTutorial &&
           level >= Consts::RemoteConfigData::FreeCoinShow();
}

void RewardController::Update() {
    if (isShowing || !_isLevelStarted || !reward || !CheckReward()) return;
    engine::Debug::Log("===> LuckyReward available");
    // The screen may have changed shape since the level started.
    FitToMainCamera();
    reward->gameObject()->SetActive(true);
    reward->Show();
    isShowing = true;
    _isOut = true;
}

void RewardController::Stop() {
    _isOut = false;
    if (reward) reward->Stop();
}

void RewardController::Show() {
    if (_isOut && reward) reward->gameObject()->SetActive(true);
}

void RewardController::Hide() {
    if (reward) reward->gameObject()->SetActive(false);
}

void RewardController::RemapReferences(const engine::CloneMap& map) { map.Remap(reward); }

}  // namespace Puzzle
