// The unit's behaviour-tree tasks, each ticked on its own against real units.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/behavior_tree.h"
#include "engine/ai/task_registry.h"
#include "engine/ai/tree_asset.h"
#include "engine/core/time.h"
#include "game/battlefield/camera_shake.h"
#include "game/battlefield/tasks/attack.h"
#include "game/battlefield/tasks/attack_enemies.h"
#include "game/battlefield/tasks/face_enemy.h"
#include "game/battlefield/tasks/find_all_enemy.h"
#include "game/battlefield/tasks/find_nearest_enemy.h"
#include "game/battlefield/tasks/is_enemies_alive.h"
#include "game/battlefield/tasks/is_enemy_alive.h"
#include "game/battlefield/tasks/move_util_in_attack_range.h"
#include "game/battlefield/tasks/shake_camera.h"
#include "game/battlefield/tasks/unit_tasks.h"
#include "game/battlefield/tasks/victory.h"
#include "tests/game/battlefield/unit_fixture.h"

namespace kestrel::test {
namespace {

using engine::Vector3;
using engine::ai::TaskStatus;
namespace AI = Puzzle::AI;

// Keeps a unit's tree running (so it hears events) without doing anything itself.
class Idle : public engine::ai::Action {
protected:
    TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

// The task under test is not part of the unit's tree. It lives in the test, is bound to the tree
// for its variables and events, and is ticked by hand, so each result belongs to one known tick
// and the tree's own Idle never interferes.
class TasksTest : public BattlefieldTest {
protected:
    // Wakes `task` on `unit`'s tree, which runs an idle tree and records "Complete" events.
    template <class T>
    T& Wake(T& task, Unit* unit) {
        engine::ai::BehaviorTree* tree = unit->AI.get();
        // The factory has to be in place before the tree is enabled, so that the tree that starts
        // is the idle one.
        tree->SetTreeFactory([] { return std::make_unique<Idle>(); });
        tree->EnableBehavior();
        // This frame also passes for units spawned before the call, which is why several tests
        // tick right after Wake without a frame of their own.
        Frames(1);
        // The handler adds to a counter shared by the whole test. Waking a second task on the same
        // unit would register it again, so tests bind further tasks on that unit with Initialize
        // directly.
        tree->RegisterEvent("Complete", [this](const engine::ai::TreeEvent&) { ++completes; });
        task.Initialize(tree, &tree->variables());
        return task;
    }
    int completes = 0;
};

// Distances from the seeker are 6 for far, 3 for both ties and 1 for deadClose. Stat(0, 1) leaves
// deadClose without health, so being closest does not help it, and tieA wins over tieB only by
// standing earlier in the list.
TEST_F(TasksTest, FindNearestEnemyPicksTheClosestLivingEnemyAndFirstOnTies) {
    Unit* self = Melee(Team::Player, {0, 0, 0});
    Unit* far = Melee(Team::Enemy, {0, 0, 6});
    Unit* tieA = Melee(Team::Enemy, {3, 0, 0});
    Unit* tieB = Melee(Team::Enemy, {-3, 0, 0});
    Unit* deadClose = Melee(Team::Enemy, {0, 0, 1}, Stat(0, 1));
    self->UpdateEnemiesList(List({far, deadClose, tieA, tieB}));
    AI::FindNearestEnemy task;
    Wake(task, self);
    EXPECT_EQ(task.Tick(), TaskStatus::Success);
    EXPECT_EQ(task.enemy.Value().get(), tieA);
    // The list is not touched here: the entry of the destroyed unit stays in it and the search has
    // to step over it.
    tieA->Destroy();
    Frames(1);
    EXPECT_EQ(task.Tick(), TaskStatus::Success);
    EXPECT_EQ(task.enemy.Value().get(), tieB) << "a destroyed enemy is skipped";
    EXPECT_EQ(completes, 0);
}

// The unit keeps the objects behind its enemy list between calls: every change to the
// list or to the enemies must show in the very next call, within the same frame.
TEST_F(TasksTest, FindNearestEnemySeesEveryChangeAtOnce) {
    // At the start a is 2 away, b is 4 and c is 6. The units d and e exist but are not listed yet,
    // and the killer's damage of 1000 is enough to kill b in one hit.
    Unit* self = Melee(Team::Player, {0, 0, 0});
    Unit* a = Melee(Team::Enemy, {0, 0, 2});
    Unit* b = Melee(Team::Enemy, {0, 0, 4});
    Unit* c = Melee(Team::Enemy, {0, 0, 6});
    Unit* d = Melee(Team::Enemy, {0, 0, 3});
    Unit* e = Melee(Team::Player, {0, 0, 1});
    Unit* killer = Melee(Team::Player, {9, 0, 9}, Stat(100, 1000));
    Frames(1);
    // The test keeps its own pointer to the list the unit searches, so the edits below reach the
    // unit without another UpdateEnemiesList.
    auto list = List({a, b, c});
    self->UpdateEnemiesList(list);
    EXPECT_EQ(self->FindNearestEnemy(), a);

    // All within one frame: no frame passes between the changes and the calls.
    b->transform().SetPosition({0, 0, 1});
    EXPECT_EQ(self->FindNearestEnemy(), b) << "an enemy that moved";
    b->TakeDamage(killer);
    ASSERT_FALSE(b->IsAlive());
    EXPECT_EQ(self->FindNearestEnemy(), a) << "an enemy that died";
    (*list)[0] = engine::Ref<Unit>(c);
    // The list now reads c, b, c with b dead, so c at 6 is the only living choice and is named
    // twice.
    EXPECT_EQ(self->FindNearestEnemy(), c) << "an entry replaced in the shared list";
    list->erase(list->begin() + 1);
    EXPECT_EQ(self->FindNearestEnemy(), c) << "an entry erased: the rest move up";
    // Both entries left in the list refer to c, so destroying its object leaves nobody to find,
    // even though the frame has not ended.
    engine::Destroy(c->gameObject());
    EXPECT_EQ(self->FindNearestEnemy(), nullptr) << "destroyed this frame: none at once";
    list->emplace_back(d);
    EXPECT_EQ(self->FindNearestEnemy(), d) << "an entry added";
    // The unit e is on the seeker's own side and is still chosen at distance 1 over d at 3: the
    // search goes by the list it was given and does not compare teams.
    self->UpdateEnemiesList(List({e, d}));
    EXPECT_EQ(self->FindNearestEnemy(), e) << "another list (the unit changed sides)";
    // Only the component goes. Its object still stands at distance 1, so a search that looked just
    // at the remembered objects would wrongly prefer it to d.
    engine::DestroyImmediate(e);
    EXPECT_EQ(self->FindNearestEnemy(), d) << "the unit component removed, its object kept";
}

TEST_F(TasksTest, WithEveryEnemyDeadBothSeekersSendCompleteAndFail) {
    Unit* self = Melee(Team::Player, {0, 0, 0});
    Unit* a = Melee(Team::Enemy, {0, 0, 3}, Stat(0, 1));
    Unit* b = Ranger(Team::Enemy, {1, 0, 3}, Stat(0, 1));
    a->gameObject()->SetName("A");
    b->gameObject()->SetName("B");
    self->UpdateEnemiesList(List({a, b}));
    AI::FindNearestEnemy nearest;
    Wake(nearest, self);
    // A target is planted beforehand so that the null check after the tick shows a failed search
    // clears the old enemy instead of leaving it for later tasks.
    nearest.enemy = a;
    EXPECT_EQ(nearest.Tick(), TaskStatus::Failure);
    EXPECT_EQ(nearest.enemy.Value().get(), nullptr);
    EXPECT_EQ(completes, 1);

    AI::IsEnemiesAlive alive;
    alive.Initialize(self->AI.get(), &self->AI->variables());
    alive.enemies = self->GetEnemies();
    // Cleared right before the tick, because the comparison below is with the whole log and not
    // with single lines.
    log.Clear();
    EXPECT_EQ(alive.Tick(), TaskStatus::Failure);
    EXPECT_EQ(completes, 2);
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) lines.push_back(line.text);
    // Both units are reported because no living one ends the check early. The heading, one line
    // per unit in list order and the result are all that may be logged.
    const std::vector<std::string> expected = {"Check enemies alive status", "Unit A alive status: False",
                                               "Unit B alive status: False", "Result: False"};
    EXPECT_EQ(lines, expected);

    // An empty list: nobody to fight either.
    self->UpdateEnemiesList(std::make_shared<Puzzle::UnitList>());
    // The same task is ticked again without new input: it asks the unit for its current list each
    // time, so handing the unit an empty one is enough. The count goes from 2 to 3, one event for
    // each failed tick.
    EXPECT_EQ(nearest.Tick(), TaskStatus::Failure);
    EXPECT_EQ(completes, 3);
}

TEST_F(TasksTest, IsEnemiesAliveStopsAtTheFirstLivingEnemy) {
    Unit* self = Melee(Team::Player, {0, 0, 0});
    Unit* dead = Melee(Team::Enemy, {0, 0, 3}, Stat(0, 1));
    Unit* living = Melee(Team::Enemy, {1, 0, 3});
    Unit* later = Melee(Team::Enemy, {2, 0, 3});
    dead->gameObject()->SetName("Dead");
    living->gameObject()->SetName("Living");
    later->gameObject()->SetName("Later");
    Frames(1);
    AI::IsEnemiesAlive task;
    Wake(task, self);
    // This task checks the list in its own variable. The unit's enemy list is never set in this
    // test and plays no part in the result.
    task.enemies = Puzzle::UnitList{dead, living, later};
    log.Clear();
    EXPECT_EQ(task.Tick(), TaskStatus::Success);
    EXPECT_TRUE(log.Contains("Unit Dead alive status: False"));
    EXPECT_TRUE(log.Contains("Unit Living alive status: True"));
    // The missing line for the third unit is the proof of the early stop, since the Success status
    // would be the same if the whole list had been walked.
    EXPECT_FALSE(log.Contains("Unit Later"));
    EXPECT_TRUE(log.Contains("Result: True"));
    EXPECT_EQ(completes, 0);
}

TEST_F(TasksTest, FindAllEnemyCopiesTheListAndIsEnemyAliveReadsHealth) {
    Unit* self = Melee(Team::Player, {0, 0, 0});
    Unit* a = Melee(Team::Enemy, {0, 0, 3});
    Unit* b = Melee(Team::Enemy, {1, 0, 3}, Stat(0, 1));
    auto shared = List({a, b});
    self->UpdateEnemiesList(shared);
    Frames(1);
    AI::FindAllEnemy all;
    Wake(all, self);
    EXPECT_EQ(all.Tick(), TaskStatus::Success);
    // The count of 2 includes b, which has no health: the list is taken over whole, without
    // sorting out the dead.
    EXPECT_TRUE(log.Contains("CALL FIND ALL ENEMY. ENEMY COUNT: 2"));
    // Shortened after the tick, so a task that merely held the shared list would now show one
    // entry instead of two.
    shared->pop_back();
    EXPECT_EQ(all.enemies.Value().size(), 2u) << "a copy, not the shared list";

    AI::IsEnemyAlive alive;
    alive.Initialize(self->AI.get(), &self->AI->variables());
    alive.enemy = a;
    EXPECT_EQ(alive.Tick(), TaskStatus::Success);
    alive.enemy = b;
    EXPECT_EQ(alive.Tick(), TaskStatus::Failure);
}

class MoveTest : public TasksTest {
protected:
    // The frame passes first and the tick follows, so each call walks at most one frame's
    // distance. The unit's tree only idles, so the movement seen in these tests comes from the
    // explicit ticks.
    TaskStatus Step(AI::MoveUtilInAttackRange& task) {
        Frames(1);
        return task.Tick();
    }
};

TEST_F(MoveTest, ARangerNeverMoves) {
    Unit* ranger = Ranger(Team::Player, {0, 0, 0});
    Unit* enemy = Melee(Team::Enemy, {0, 0, 30});
    AI::MoveUtilInAttackRange task;
    Wake(task, ranger);
    task.enemy = enemy;
    // Success at a distance of 30, where a Melee would still be Running: for a Ranger the task is
    // done on its first tick, however far the enemy is.
    EXPECT_EQ(Step(task), TaskStatus::Success);
    EXPECT_EQ(ranger->transform().position(), Vector3(0, 0, 0));
    EXPECT_FALSE(ranger->IsMoving());
}

TEST_F(MoveTest, AMeleeWalksTowardsItsEnemyAndTurnsOnTheWay) {
    // The last two numbers are the attack range of 0.9 and the walking speed of 2, which the
    // distance checks below use.
    Unit* melee = Melee(Team::Player, {0, 0, 0}, Stat(100, 10, 1, 1, 0.9f, 2));
    Unit* enemy = Melee(Team::Enemy, {4, 0, 4});
    AI::MoveUtilInAttackRange task;
    Wake(task, melee);
    task.enemy = enemy;
    EXPECT_EQ(Step(task), TaskStatus::Running);
    EXPECT_TRUE(melee->IsMoving());
    EXPECT_TRUE(melee->animator->GetBool(Unit::Moving));
    // The walk starts at the origin, so the length of the position is the distance covered, here
    // by one tick: 2 / 60, about 0.033.
    const float walked = glm::length(melee->transform().position());
    EXPECT_NEAR(walked, 2.0f / 60.0f, 1e-4f) << "speed × frame time";
    for (int i = 0; i < 30; ++i) Step(task);
    // The enemy stands on the diagonal, where a finished turn would give an x of about 0.71. The
    // low bound of 0.05 only asks that the turn has begun and not that it is complete.
    const Vector3 forward = melee->transform().forward();
    EXPECT_GT(forward.x, 0.05f) << "turning towards the enemy";
    // The condition itself ticks the task, so waiting is what keeps the unit walking. The enemy is
    // about 5.66 away, which takes less than three seconds at speed 2, well inside the limit of
    // 600 frames.
    EXPECT_EQ(FramesUntil([&] { return task.Tick() != TaskStatus::Running; }, 600) < 600, true);
    EXPECT_EQ(task.status(), TaskStatus::Success) << "stops once the enemy is in its box";
    EXPECT_FALSE(melee->IsMoving());
    EXPECT_LT(glm::distance(melee->transform().position(), enemy->transform().position()), 0.9f + 0.6f);
}

TEST_F(MoveTest, AnyOpposingUnitInsideTheBoxStopsTheWalkEvenOneBehind) {
    Unit* melee = Melee(Team::Player, {0, 0, 0});
    // The chosen enemy is 20 away, so the Success below can only come from the other one, 1.2
    // behind the unit's back.
    Unit* chosen = Melee(Team::Enemy, {0, 0, 20});
    Unit* behind = Melee(Team::Enemy, {0, 0, -1.2f});
    AI::MoveUtilInAttackRange task;
    Wake(task, melee);
    // Set by hand so that the IsMoving check shows the task ended the walk, and not merely that it
    // never began.
    melee->SetMoving();
    task.enemy = chosen;
    EXPECT_EQ(Step(task), TaskStatus::Success);
    EXPECT_FALSE(melee->IsMoving());
    EXPECT_EQ(melee->transform().position(), Vector3(0, 0, 0));
    (void)behind;
}

TEST_F(MoveTest, AMeleeWaitsBehindATeamMateInFrontKeepingItsWalkingState) {
    // Both starting states are tried because waiting must leave the state as it was: a walker
    // stays a walker, and a standing unit does not begin to walk on the spot.
    for (bool walking : {true, false}) {
        Unit* melee = Melee(Team::Player, {0, 0, 0});
        Unit* mate = Melee(Team::Player, {0, 0, 0.8f});
        Unit* enemy = Melee(Team::Enemy, {0, 0, 10});
        AI::MoveUtilInAttackRange task;
        Wake(task, melee);
        if (walking) melee->SetMoving();
        task.enemy = enemy;
        // Running and not Failure: a blocked way only holds the walk up, and the same task carries
        // on with it in a later tick.
        EXPECT_EQ(Step(task), TaskStatus::Running);
        EXPECT_EQ(melee->transform().position(), Vector3(0, 0, 0)) << "waits in place";
        EXPECT_EQ(melee->IsMoving(), walking);
        EXPECT_EQ(melee->animator->GetBool(Unit::Moving), walking);
        // Once the mate is gone, the way is free.
        mate->Destroy();
        // Step lets a frame pass before it ticks, so the destroyed mate is out of the scene when
        // the way ahead is checked.
        EXPECT_EQ(Step(task), TaskStatus::Running);
        EXPECT_GT(melee->transform().position().z, 0);
        EXPECT_TRUE(melee->IsMoving());
        // The next round uses the same positions, so units left over from this one would stand in
        // its way.
        melee->Destroy();
        enemy->Destroy();
        Frames(1);
    }
}

TEST_F(MoveTest, TwoWalkersFacingEachOtherDoNotWaitOnEachOtherForEver) {
    // Each has the other straight in front; each one's enemy is off to the side.
    Unit* a = Melee(Team::Enemy, {0, 0, 0});
    Unit* b = Melee(Team::Enemy, {0, 0, 0.8f});
    // Unit a looks along +z at b and b looks back along -z at a, so each is the unit in front of
    // the other.
    a->transform().SetRotation(engine::math::Euler(0, 0, 0));
    b->transform().SetRotation(engine::math::Euler(0, 180, 0));
    // Level with the midpoint between the two and far to the side, so both have the same distance
    // to go and must walk towards larger x.
    Unit* target = Melee(Team::Player, {10, 0, 0.4f});
    AI::MoveUtilInAttackRange moveA, moveB;
    Wake(moveA, a);
    Wake(moveB, b);
    moveA.enemy = target;
    moveB.enemy = target;
    const Vector3 startA = a->transform().position(), startB = b->transform().position();
    // Both tasks tick in the same frame. If each gave way to the other, neither x would ever
    // change.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        moveA.Tick();
        moveB.Tick();
    }
    EXPECT_GT(a->transform().position().x, startA.x) << "walks towards its enemy";
    EXPECT_GT(b->transform().position().x, startB.x);

    // A Ranger in front never walks, so it holds the Melee behind it whichever way it faces.
    Unit* melee = Melee(Team::Player, {0, 0, -10});
    Unit* ranger = Ranger(Team::Player, {0, 0, -9.2f});
    // Turned to face the Melee, which is the same face-to-face placement as above. The different
    // outcome therefore comes from the race and not from the direction.
    ranger->transform().SetRotation(engine::math::Euler(0, 180, 0));
    Unit* enemy = Melee(Team::Enemy, {0, 0, 10});
    AI::MoveUtilInAttackRange wait;
    Wake(wait, melee);
    wait.enemy = enemy;
    EXPECT_EQ(Step(wait), TaskStatus::Running);
    EXPECT_EQ(melee->transform().position(), Vector3(0, 0, -10));
}

TEST_F(MoveTest, TeamMatesBesideButNothingInFrontLetTheUnitWalkOn) {
    Unit* melee = Melee(Team::Player, {0, 0, 0});
    // At 0.7 these two are nearer than the mate at 0.8 that holds a unit up from the front, so it
    // is the side they stand on, not their distance, that lets the unit pass.
    Melee(Team::Player, {0.7f, 0, 0});
    Melee(Team::Player, {-0.7f, 0, 0});
    Unit* enemy = Melee(Team::Enemy, {0, 0, 10});
    AI::MoveUtilInAttackRange task;
    Wake(task, melee);
    task.enemy = enemy;
    EXPECT_EQ(Step(task), TaskStatus::Running);
    EXPECT_GT(melee->transform().position().z, 0);
    EXPECT_TRUE(melee->IsMoving());
}

TEST_F(MoveTest, ADeadEnemyFailsTheWalk) {
    Unit* melee = Melee(Team::Player, {0, 0, 0});
    Unit* enemy = Melee(Team::Enemy, {0, 0, 10}, Stat(0, 1));
    AI::MoveUtilInAttackRange task;
    Wake(task, melee);
    task.enemy = enemy;
    // The enemy has no health from the start, so the first tick gives up before it has moved the
    // unit at all.
    EXPECT_EQ(Step(task), TaskStatus::Failure);
    EXPECT_EQ(melee->transform().position(), Vector3(0, 0, 0));
}

// Facing the same way again is skipped while nothing moved the unit's rotation: whatever
// turns the unit or what it stands under, the next tick faces the enemy again.
TEST_F(TasksTest, FaceEnemyTurnsBackAfterAnythingElseTurnedTheUnit) {
    Unit* melee = Melee(Team::Player, {0, 0, 0});
    Unit* enemy = Melee(Team::Enemy, {3, 0, 0});
    engine::Transform& holder = engine::GameObject::Create("Holder")->transform();
    engine::Transform& other = engine::GameObject::Create("Other")->transform();
    Frames(1);
    AI::FaceEnemy face;
    Wake(face, melee);
    face.enemy = enemy;
    // The text labels a failing check, and the function receives the unit's transform. Cases that
    // turn something else ignore it and reach the holders through their captures.
    struct Case {
        const char* what;
        std::function<void(engine::Transform&)> disturb;
    };
    // The order matters, because each case starts from what the one before left behind: the unit
    // stays under the holder until the last case takes it out again.
    const Case cases[] = {
        {"nothing", [](engine::Transform&) {}},
        {"the unit turned",
         [](engine::Transform& t) {
             t.SetEulerAngles({0, 90, 0});
         }},
        {"put under a turned holder",
         [&](engine::Transform& t) {
             holder.SetEulerAngles({0, -45, 0});
             t.SetParent(&holder);
         }},
        {"the holder turned",
         [&](engine::Transform&) {
             holder.SetEulerAngles({0, 120, 0});
         }},
        {"the holder's own parent turned",
         [&](engine::Transform&) {
             // Giving the holder a parent is itself a change, so a tick takes it in first. What
             // remains for the check is a turn two levels above the unit, with nothing on the unit
             // or its holder touched.
             holder.SetParent(&other);
             (void)face.Tick();
             other.SetEulerAngles({0, 30, 0});
         }},
        {"back at the root", [](engine::Transform& t) { t.SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        // The first tick lets the task settle on a facing it could skip next time; the second,
        // after the disturbance, must notice that this facing no longer holds.
        ASSERT_EQ(face.Tick(), TaskStatus::Success) << c.what;
        c.disturb(melee->transform());
        ASSERT_EQ(face.Tick(), TaskStatus::Success) << c.what;
        const Vector3 forward = melee->transform().forward();
        // The enemy lies along +x, so the forward direction in the world must be (1, 0, 0) however
        // the parents are turned.
        EXPECT_NEAR(forward.x, 1, 1e-4f) << c.what;
        EXPECT_NEAR(forward.z, 0, 1e-4f) << c.what;
    }
}

TEST_F(TasksTest, FaceAttackAndVictoryDriveTheUnit) {
    Unit* melee = Melee(Team::Player, {0, 0, 0}, Stat(100, 10));
    // The enemy stands 3 above and only 1 to the side. Looking straight at it would give a y of
    // about 0.95, so the zero expected below shows that height is ignored.
    Unit* enemy = Melee(Team::Enemy, {1, 3, 0});
    Frames(1);
    AI::FaceEnemy face;
    Wake(face, melee);
    face.enemy = enemy;
    EXPECT_EQ(face.Tick(), TaskStatus::Success);
    const Vector3 forward = melee->transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f) << "only the horizontal direction";

    AI::Attack attack;
    attack.Initialize(melee->AI.get(), &melee->AI->variables());
    attack.enemy = enemy;
    EXPECT_EQ(attack.Tick(), TaskStatus::Success);
    EXPECT_GT(melee->attackCooldown(), 0);
    EXPECT_EQ(attack.Tick(), TaskStatus::Success) << "also while cooling down";
    // The second tick reported Success as well but started nothing: one strike is on its way, not
    // two.
    EXPECT_EQ(melee->pendingAttackCount(), 1);

    AI::AttackEnemies area;
    area.Initialize(melee->AI.get(), &melee->AI->variables());
    area.enemies = Puzzle::UnitList{enemy};
    // This tick falls into the cooldown of the single attack and is refused. The one after 70
    // frames starts the area strike, and 20 more frames let it land: two strikes of 10 leave 80 of
    // 100.
    EXPECT_EQ(area.Tick(), TaskStatus::Success);
    Frames(70);
    EXPECT_EQ(area.Tick(), TaskStatus::Success);
    Frames(20);
    EXPECT_EQ(enemy->currentHealth(), 80) << "one single and one area strike";

    AI::Victory victory;
    victory.Initialize(melee->AI.get(), &melee->AI->variables());
    // Set by hand so that the check below shows Victory ending the walk.
    melee->SetMoving();
    EXPECT_EQ(victory.Tick(), TaskStatus::Success);
    EXPECT_FALSE(melee->IsMoving());
    EXPECT_FALSE(melee->AI->enabled());
    Frames(2);
    EXPECT_TRUE(melee->animator->IsInState("Winning"));
}

TEST_F(TasksTest, ShakeCameraShakesWithinItsAmountOnUnscaledTimeAndReturnsToRest) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetLocalPosition({0, 5, -8});
    auto* shake = camera->AddComponent<Components::CameraShake>();
    Unit* unit = Melee(Team::Player, {0, 0, 0});
    AI::ShakeCamera task;
    task.duration = 0.5f;
    task.amount = 0.3f;
    Wake(task, unit);
    // Game time stands still from here on, so a shake that counted scaled time would never move on
    // or end.
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(task.Tick(), TaskStatus::Success);
    EXPECT_TRUE(shake->IsShaking());
    bool moved = false;
    // Twenty frames are a third of a second, less than the duration of 0.5, so the first shake is
    // still running when the second one starts.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const float off = glm::distance(camera->transform().localPosition(), Vector3(0, 5, -8));
        EXPECT_LE(off, 0.3f + 1e-5f);
        // Without this flag a camera that never moved would pass the distance check on every
        // frame.
        moved = moved || off > 0;
    }
    EXPECT_TRUE(moved);
    // A second shake mid-way rests at the original place, not at an offset.
    shake->Shake(0.2f, 0.3f);
    // Forty frames are about 0.67 seconds, longer than the second shake's 0.2 and than what was
    // left of the first.
    Frames(40);
    EXPECT_FALSE(shake->IsShaking());
    // Compared exactly: the stored resting place has to be put back, not just approached.
    EXPECT_EQ(camera->transform().localPosition(), Vector3(0, 5, -8));
    // The time scale is global, so it is put back for whatever runs after this test.
    engine::Time::SetTimeScale(1);
}

TEST_F(TasksTest, TheUnitAITreeLoadsWithEveryTaskRegisteredByName) {
    AI::RegisterUnitTasks();
    AI::RegisterUnitTasks();  // twice is harmless
    // These names are what a tree's data uses as "type", as in the small tree parsed further down.
    for (const char* name : {"FindNearestEnemy", "FindAllEnemy", "IsEnemyAlive", "IsEnemiesAlive",
                             "MoveUtilInAttackRange", "FaceEnemy", "Attack", "AttackEnemies", "ShakeCamera", "Victory"})
        EXPECT_NE(engine::ai::TaskRegistry::Find(name), nullptr) << name;
    ASSERT_NE(engine::ai::TreeAsset::Load("UnitAI"), nullptr);
    Unit* one = Melee(Team::Player, {0, 0, 0});
    Unit* two = Ranger(Team::Player, {2, 0, 0});
    ASSERT_NE(one->AIData, nullptr);
    // The pointers themselves are compared, so equal but separately read trees would fail.
    EXPECT_EQ(one->AIData, two->AIData) << "units share the tree read once";
    // A template that keeps a tree of its own is not given "UnitAI".
    const nlohmann::json shakeTree = {{"root", {{"type", "ShakeCamera"}, {"duration", 0.4}, {"amount", 0.2}}}};
    auto parsed = engine::ai::TreeAsset::Parse(shakeTree, "shake");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // The changes below are made on the template, not on a spawned unit, and must come through to
    // a unit spawned from it afterwards.
    Unit* tpl = engine::TemplateRegistry::Load("Units/Melee 2")->GetComponent<Unit>();
    tpl->hasCustomAI = true;
    tpl->AIData = *parsed;
    Unit* custom = Spawn("Units/Melee 2", Team::Player, {4, 0, 0});
    EXPECT_EQ(custom->AIData, *parsed);
}

}  // namespace
}  // namespace kestrel::test
