#pragma once
// The level scenes: "LevelBase" (every normal level), "LevelBoss" (the boss fight: the
// same scene with isBossMode and a BossManager holding the five boss templates) and
// "LevelComingSoon" (past the last level: the sky and a notice, no battle).
//
// A level scene holds the battle controller (object "GameController") and its LevelBase
// (object "LevelBase"), the 15 player cells ("Field", cells "PlaceBox 0" .. "PlaceBox 14")
// and the 15 enemy slots ("FieldEnemy", "EnemySlot 0" ..), the unit root ("Units"), the
// stage of battle_scenes_stage.h, and the buttons under "Canvas", each object named
// after the field that holds it: fightButton, buyBeastGemButton (with
// buyBeastPriceText), buyHumanGemButton (with buyHumanPriceText), buyMeleeAd,
// buyRangerAd, meleeOffer, rangerOffer, cover, btnAutoFormat (with formatCountGroup,
// formatFreeCount, adsIconObject), btnDeleteMode, btnStopDeleteMode, deleteArea.
// Opened on its own it also starts the unit catalogue and the maps.
namespace Scenes {

void BuildLevelBaseScene();
void BuildLevelBossScene();
void BuildLevelComingSoonScene();

}  // namespace Scenes
