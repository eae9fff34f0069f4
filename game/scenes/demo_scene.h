#pragma once
// "Demo": the demonstration battle. Two teams laid out by hand (placeholders under
// "Units"), a reduced grid of six cells ("FieldFake", two rows of three) on which the
// player may move and merge the placed units, and a Fight button; the battle is settled
// as in a level scene. Reached with `kestrel --scene Demo`; opened on its own it starts
// the unit catalogue and waits for it before the units appear.
//
// The layout: the player's two level-0 Melee units stand side by side in the front row
// (merge them into a level-1 unit before the fight) with a level-0 Ranger behind them;
// the enemy fields two level-0 Melee units and a level-0 Ranger.
namespace Scenes {

inline constexpr int kDemoCells = 6;

void BuildDemoScene();

}  // namespace Scenes
