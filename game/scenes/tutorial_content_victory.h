#pragma once
// The result popups' first-time tutorial (id 2), built under the popup as scene
// content. The first result ever pays the multiplied reward for free; the tutorial makes
// sure the player sees how:
//   "Wait For X5"          until the marker reaches the centre (at most 4 s)
//   "Hold Wheel"           the wheel stops there (its component is switched off)
//   "Point At More Gems"   the hand taps at the more-gems button   tutorial_2 step 1
//   "Tap More Gems"        the click on it                          tutorial_2 step 2
//   "Free Wheel"           the wheel's component is back on for the next opening
// The hand is drawn over the popup and takes no presses.
#include "game/rewards/popup_victory.h"
#include "game/tutorial/tutorial.h"

namespace Scenes {

inline constexpr int RESULT_TUTORIAL_ID = 2;

// The tutorial and its hand under `popup` (victory or defeat), from its more-gems button
// and its wheel; the popup runs it on its first-time set-up.
Tutorial::Tutorial* BuildResultTutorial(Controllers::PopupVictory& popup);

}  // namespace Scenes
