#pragma once
// The tutorials of the level scene, built as scene content, and the hand they share
// with the victory popup's tutorial (tutorial_content_victory.h).
//
// Under "TutorialManager" (the battle controller starts those of the level once the
// teams stand), one object per tutorial, one child per step, in order. The id of each is
// the level index it runs at:
//   "Tutorial 0"  first level: the hand taps Fight                  tutorial_0 step 1
//   "Tutorial 1"  second level: buy a Melee (step 1), drag it to the front row (the cell
//                 step, reported as tutorial_1 step 2), Fight (step 3); Fight is hidden
//                 from the purchase until the drag is done
//   "Tutorial 3"  fourth level: the arrow and the hand show how to drop one level-0
//                 Melee on another (the cell step, reported as tutorial_3 step 2); after
//                 the new unit's presentation the hand taps Fight (step 3)
// Tutorial 2 is the victory popup's. Once 0, 1 and 3 have run, the HUD shows its
// settings and collection buttons.
//
// The hand ("TutorialHand") is drawn last on the level canvas and takes no presses, so
// the buttons and the grid under it keep working. The merge arrow ("TutorialArrow") is a
// world object with no collider, shown only during the merge step.
#include "engine/ui/rect_transform.h"
#include "game/battle/game_controller.h"
#include "game/tutorial/tutorial_hand.h"
#include "game/tutorial/tutorial_manager.h"

namespace Scenes {

// A hand picture under `parent` (inactive until a step shows it). Its point is the tip
// of the finger.
Tutorial::TutorialHand* BuildTutorialHand(engine::ui::RectTransform* parent);

// The manager, the hand on `canvas`, the arrow and tutorials 0, 1 and 3 of the level
// scene whose battle controller is `game`.
Tutorial::TutorialManager* BuildLevelTutorials(Puzzle::GameController& game, engine::ui::RectTransform* canvas);

}  // namespace Scenes
