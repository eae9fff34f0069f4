/*
 * Makes the unit tasks and their variable types known to the behaviour-tree runtime under text
 * names. Each task is paired with the fields a tree may set, bound by member pointer. The unit
 * code calls this before it loads its tree, so the names can be resolved then.
 */
#include "game/battlefield/tasks/unit_tasks.h"

#include "engine/ai/task_registry.h"
#include "engine/ai/variable_type_registry.h"
#include "game/battlefield/tasks/attack.h"
#include "game/battlefield/tasks/attack_enemies.h"
#include "game/battlefield/tasks/face_enemy.h"
#include "game/battlefield/tasks/find_all_enemy.h"
#include "game/battlefield/tasks/find_nearest_enemy.h"
#include "game/battlefield/tasks/is_enemies_alive.h"
#include "game/battlefield/tasks/is_enemy_alive.h"
#include "game/battlefield/tasks/move_util_in_attack_range.h"
#include "game/battlefield/tasks/shake_camera.h"
#include "game/battlefield/tasks/victory.h"

namespace Puzzle::AI {

void RegisterUnitTasks() {
    using engine::ai::TaskRegistry;
    // The flag lasts for the whole process, so a second engine's call returns here and nothing is
    // registered twice.
    static bool registered = false;
    if (registered) return;
    registered = true;

    engine::ai::VariableTypeRegistry::Register<engine::Ref<Puzzle::Unit>>("Unit");
    engine::ai::VariableTypeRegistry::Register<UnitList>("UnitList");

    // The strings are what tree assets refer to: renaming a class or member is harmless to them,
    // but changing a string breaks the trees that use it.
    TaskRegistry::Register<FindNearestEnemy>("FindNearestEnemy").Field("enemy", &FindNearestEnemy::enemy);
    TaskRegistry::Register<FindAllEnemy>("FindAllEnemy").Field("enemies", &FindAllEnemy::enemies);
    TaskRegistry::Register<IsEnemyAlive>("IsEnemyAlive").Field("enemy", &IsEnemyAlive::enemy);
    TaskRegistry::Register<IsEnemiesAlive>("IsEnemiesAlive").Field("enemies", &IsEnemiesAlive::enemies);
    TaskRegistry::Register<MoveUtilInAttackRange>("MoveUtilInAttackRange")
        .Field("enemy", &MoveUtilInAttackRange::enemy);
    TaskRegistry::Register<FaceEnemy>("FaceEnemy").Field("enemy", &FaceEnemy::enemy);
    TaskRegistry::Register<Attack>("Attack").Field("enemy", &Attack::enemy);
    TaskRegistry::Register<AttackEnemies>("AttackEnemies").Field("enemies", &AttackEnemies::enemies);
    TaskRegistry::Register<ShakeCamera>("ShakeCamera")
        .Field("duration", &ShakeCamera::duration)
        .Field("amount", &ShakeCamera::amount);
    TaskRegistry::Register<Victory>("Victory");
}

}  // namespace Puzzle::AI
