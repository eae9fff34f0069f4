#pragma once
// Registers the unit tasks ("FindNearestEnemy", "FindAllEnemy", "IsEnemyAlive",
// "IsEnemiesAlive", "MoveUtilInAttackRange", "FaceEnemy", "Attack", "AttackEnemies",
// "ShakeCamera", "Victory") and the variable types "Unit" and "UnitList" with the
// behaviour-tree runtime. Safe to call more than once; units call it before they load
// their tree.
namespace Puzzle::AI {

void RegisterUnitTasks();

}  // namespace Puzzle::AI
