#pragma once
// The popups of the level flow, made under the popup owner's safeTf with the rest of
// the main controller's popups:
//
//   PopupVictory / PopupDefeat   title, gemEarnInLevelText, the fortuneWheel bar (arrow,
//                                segments x2 x3 x4 x5 x4 x3 x2), moreGemButton (with
//                                watchAdsGemText and adIcon), skipButton, effect and
//                                effect2; PopupDefeat also retryButton
//   PopupNoInternet              DescText "No internet connection", BtnOk
//
// The bar is 760 units wide: the marker sweeps x from -380 to +380 and the centre
// segment, [-38, 38), pays five times.
#include <vector>

#include "engine/ui/rect_transform.h"
#include "game/rewards/fortune_wheel_config.h"

namespace Controllers {
class PopupController;
}

namespace Scenes {

// The segments of the result bars.
std::vector<Puzzle::FortuneWheelConfig> ResultWheelSegments();

// Registers the builder of the three popups for every later build of "Boot".
void RegisterResultPopups();
void BuildResultPopups(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

}  // namespace Scenes
