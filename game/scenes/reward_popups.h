#pragma once
// The offline earnings and lucky reward pieces of the persistent "Boot" half: their two
// popups under the popup owner's safeTf, and the two controllers beside the main
// controller's popups (kept across scene loads with it):
//
//   MainController
//     PopupCanvas/PopupController/safeTf
//       PopupOfflineEarning, PopupLuckyReward
//     OfflineProgress
//     RewardController
//       LuckyReward             (hidden until a video is ready at a level that allows it)
//
// RegisterRewardPopups hands BuildRewardPopups to the boot scene; run it once per engine
// before "Boot" is built.
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace Controllers {
class OfflineProgress;
class PopupController;
class PopupLuckyReward;
class PopupOfflineEarning;
}  // namespace Controllers

namespace Puzzle {
class RewardController;
}

namespace Scenes {

void RegisterRewardPopups();

// Both popups and both controllers; the controllers go under the root of `owner`.
void BuildRewardPopups(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

Controllers::PopupOfflineEarning* BuildPopupOfflineEarning(Controllers::PopupController& owner,
                                                           engine::ui::RectTransform& safeTf);
Controllers::PopupLuckyReward* BuildPopupLuckyReward(Controllers::PopupController& owner,
                                                     engine::ui::RectTransform& safeTf);
Controllers::OfflineProgress* BuildOfflineProgress(engine::Transform& parent);
// The controller with its lucky reward (hidden).
Puzzle::RewardController* BuildRewardController(engine::Transform& parent);

}  // namespace Scenes
