/*
 * Tests the animator as a state machine: bools and triggers set from code open transitions, which
 * are taken as frames run. Most tests share a fixture that parses one JSON controller and hands it
 * to a new animator; they then alternate parameter changes with RunFrames and read back the state
 * and its normalized time. Time is counted in frames, sixty to the second, so the frame counts
 * depend on the state lengths in the JSON. The remaining tests change a controller while it is in
 * use, run an animator without one, and feed broken definitions to the parser.
 */
#include <functional>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"

using namespace engine;

namespace {

// A character set-up: walk on a bool, attack and celebrate on triggers, die for good.
const char* kCharacter = R"({
  "name": "Character",
  "parameters": [ { "name": "Moving", "type": "bool" }, { "name": "Die", "type": "bool" },
                  { "name": "Pickup", "type": "bool" },
                  { "name": "Attacking", "type": "trigger" }, { "name": "Win", "type": "trigger" } ],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "length": 1, "motion": "bob" },
              { "name": "Moving", "length": 0.5, "motion": "lean" },
              { "name": "Attacking", "length": 0.5, "loop": false, "motion": "swing" },
              { "name": "PickedUp", "length": 1 },
              { "name": "Dying", "length": 1, "loop": false, "motion": "fall" },
              { "name": "Winning", "length": 1, "loop": false } ],
  "transitions": [
    { "from": "*", "to": "Dying", "conditions": [ { "parameter": "Die", "mode": "if" } ] },
    { "from": "*", "to": "Attacking", "conditions": [ { "parameter": "Attacking", "mode": "if" } ],
      "canTransitionToSelf": true },
    { "from": "*", "to": "Winning", "conditions": [ { "parameter": "Win", "mode": "if" } ] },
    { "from": "Idle", "to": "PickedUp", "conditions": [ { "parameter": "Pickup", "mode": "if" } ] },
    { "from": "PickedUp", "to": "Idle", "conditions": [ { "parameter": "Pickup", "mode": "ifNot" } ] },
    { "from": "Idle", "to": "Moving", "conditions": [ { "parameter": "Moving", "mode": "if" } ] },
    { "from": "Moving", "to": "Idle", "conditions": [ { "parameter": "Moving", "mode": "ifNot" } ] },
    { "from": "Attacking", "to": "Idle", "exitTime": 1 },
    { "from": "Winning", "to": "Idle", "exitTime": 1 } ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so objects can be created here. A
    // constructor cannot use ASSERT macros, because they return from the function, hence EXPECT.
    AnimatorTest() {
        auto controller = AnimatorController::FromJson(Json::parse(kCharacter));
        EXPECT_TRUE(controller.ok()) << controller.error();
        animator = GameObject::Create("Unit")->AddComponent<Animator>();
        animator->SetController(std::make_shared<const AnimatorController>(std::move(controller).value()));
    }
    Engine eng;
    Animator* animator = nullptr;
    // Hashed at compile time. An id and its string reach the same parameter, so tests may set by
    // one and read by the other.
    static constexpr int Moving = Animator::StringToHash("Moving");
    static constexpr int Attacking = Animator::StringToHash("Attacking");
};

TEST_F(AnimatorTest, IdsAreTheSameOnEveryRun) {
    // Pins the exact number, so a changed hash function fails here even if all ids still agree
    // with each other. The second check shows that letter case counts.
    EXPECT_EQ(Animator::StringToHash("Moving"), 94744647);
    EXPECT_NE(Animator::StringToHash("Moving"), Animator::StringToHash("moving"));
}

TEST_F(AnimatorTest, BoolSwitchesBetweenStatesBothWays) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool(Moving, true);
    EXPECT_TRUE(animator->GetBool("Moving"));
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Moving");
    EXPECT_EQ(animator->currentState()->motion, "lean");
    eng.RunFrames(15);  // 0.25 s of a 0.5 s loop
    // 0.25 s is half of the 0.5 s state. One frame is worth about 0.033 here, so the tolerance of
    // 0.01 also shows that the frame that entered the state added no time.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.01f);
    animator->SetBool(Moving, false);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->previousState()->name, "Moving");
}

TEST_F(AnimatorTest, TriggerFiresOnceAndTheOneShotStateReturnsAfterItsLength) {
    animator->SetTrigger(Attacking);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Attacking");
    // The any-state transition may lead back to Attacking itself, so a trigger left set would
    // restart the swing on each frame and it would never end.
    EXPECT_FALSE(animator->GetBool(Attacking)) << "the transition used the trigger up";
    // 20 frames are 0.33 s, still inside the 0.5 s swing. The 12 that follow bring it to about
    // 0.53 s, past the exit time of 1, so the state returns to Idle.
    eng.RunFrames(20);
    EXPECT_TRUE(animator->IsInState("Attacking")) << "the trigger does not restart the swing";
    eng.RunFrames(12);  // past 0.5 s
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerSetTwiceRestartsTheSwingAndResetCancelsIt) {
    animator->SetTrigger("Attacking");
    eng.RunFrames(10);
    animator->SetTrigger("Attacking");
    eng.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Attacking"));
    // Without a restart the time would stand near 0.33 after these eleven frames.
    EXPECT_LT(animator->normalizedTime(), 0.1f) << "any-state transition to self allowed here";
    eng.RunFrames(3);
    const float before = animator->normalizedTime();
    animator->SetTrigger("Attacking");
    // Set and cleared between two frames, so the trigger is no longer there when transitions are
    // next looked at.
    animator->ResetTrigger("Attacking");
    eng.RunFrames(1);
    EXPECT_GT(animator->normalizedTime(), before) << "a reset trigger restarts nothing";
}

TEST_F(AnimatorTest, DyingHoldsAndIsNotReenteredWhileTheBoolStaysSet) {
    animator->SetBool("Moving", true);
    eng.RunFrames(2);
    animator->SetBool("Die", true);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Dying");
    // 120 frames are two lengths of the 1 s state, so the time ends near 2. The transition to
    // Dying does not allow itself as a target; if the bool re-entered it, the time would stay near
    // 0.
    eng.RunFrames(120);
    EXPECT_TRUE(animator->IsInState("Dying"));
    EXPECT_GT(animator->normalizedTime(), 1.9f) << "a one-shot keeps counting past its end";
}

TEST_F(AnimatorTest, AnyStateTransitionsWinOverTheStatesOwn) {
    animator->SetBool("Moving", true);
    // Both ways open in the same frame: Idle's own transition to Moving and the any-state one to
    // Winning.
    animator->SetTrigger("Win");
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Winning");
}

TEST_F(AnimatorTest, PickedUpWhileHeld) {
    animator->SetBool("Pickup", true);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "PickedUp");
    // Two transitions test the same bool in opposite senses and have no exit time, so the state
    // follows the bool within a frame.
    animator->SetBool("Pickup", false);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownStatesAreRefused) {
    // Play takes effect at once, without a frame in between. The second argument is the normalized
    // time to start from.
    animator->Play("Winning", 0.5f);
    EXPECT_EQ(animator->currentStateName(), "Winning");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    LogCapture log;
    animator->Play("PopupAppear");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PopupAppear"));
    EXPECT_EQ(animator->currentStateName(), "Winning");
}

// After a second of nothing to take, the animator skips its transitions; every change
// that can open one must still be seen on the next frame.
TEST_F(AnimatorTest, AnIdleAnimatorStillSeesEveryChangeThatOpensATransition) {
    // The change is applied to an animator that has settled in Idle, and the expected state must
    // be reached one frame later.
    struct Case {
        const char* what;
        std::function<void(Animator&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"bool set", [](Animator& a) { a.SetBool("Moving", true); }, "Moving"},
        {"trigger set", [](Animator& a) { a.SetTrigger("Win"); }, "Winning"},
        {"bool cleared after a state change",
         [](Animator& a) {
             a.Play("PickedUp");  // Pickup is already false: only the new state opens the way back
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        animator->Play("Idle");
        // A second in Idle with no transition open, long enough for the skipping to set in before
        // the change is made.
        eng.RunFrames(60);
        ASSERT_EQ(animator->currentStateName(), "Idle") << c.what;
        c.change(*animator);
        eng.RunFrames(1);
        EXPECT_EQ(animator->currentStateName(), c.expected) << c.what;
        // Undoes the first case. With the bool still set, the next round would leave Idle during
        // its 60 frames and fail the ASSERT.
        animator->SetBool("Moving", false);
    }
    // A swing waits for its end; a bool set meanwhile opens its way at once.
    animator->Play("Idle");
    animator->SetTrigger("Attacking");
    // 5 frames are about 0.08 s, so the swing's own exit is still far off and only an any-state
    // transition can end it.
    eng.RunFrames(5);
    ASSERT_EQ(animator->currentStateName(), "Attacking");
    animator->SetBool("Die", true);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Dying");
}

TEST_F(AnimatorTest, AnIdleAnimatorSeesATransitionAddedToItsController) {
    // Kept non-const here, so the test can still edit the controller that the animator shares.
    auto controller = std::make_shared<AnimatorController>();
    const int a = controller->AddState("A");
    const int b = controller->AddState("B");
    animator->SetController(controller);
    eng.RunFrames(30);
    EXPECT_EQ(animator->currentStateName(), "A");
    // It has no conditions, so it is open as soon as it exists. No parameter changes, which means
    // the animator has to notice the edit of the controller itself.
    controller->AddTransition(a, b);
    eng.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "B");
}

TEST_F(AnimatorTest, ParametersWorkWithoutAController) {
    auto* bare = GameObject::Create("Button")->AddComponent<Animator>();
    // Parameters live in the animator and need no declaration, so a value set here can be read
    // back although no controller lists it.
    bare->SetBool("Loading", true);
    EXPECT_TRUE(bare->GetBool("Loading"));
    EXPECT_EQ(bare->currentState(), nullptr);
    // Nothing is checked afterwards; the point is that an update without a controller or a current
    // state gets through.
    eng.RunFrames(1);
}

TEST(AnimatorControllerTest, RejectsBrokenDefinitions) {
    // The error field is a fragment that the message must contain, mostly the offending name, so
    // the wording around it may change freely.
    struct Case {
        const char* what;
        const char* json;
        const char* error;
    };
    // Each text is valid JSON and wrong only as a controller. The transitions without a "from"
    // lead to a state that exists, so the refusal can only come from their condition.
    const Case cases[] = {
        {"no states", R"({"states": []})", "at least one state"},
        {"unknown target", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "'B'"},
        {"unknown source", R"({"states": [{"name": "A"}], "transitions": [{"from": "C", "to": "A"}]})", "'C'"},
        {"unknown parameter",
         R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]})", "'X'"},
        {"bad mode",
         R"({"parameters": [{"name": "X"}], "states": [{"name": "A"}],
             "transitions": [{"to": "A", "conditions": [{"parameter": "X", "mode": "greater"}]}]})",
         "greater"},
        {"bad type", R"({"parameters": [{"name": "X", "type": "float"}], "states": [{"name": "A"}]})", "float"},
        {"twice", R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {"bad default", R"({"states": [{"name": "A"}], "defaultState": "Z"})", "'Z'"},
        {"not an object", R"([1, 2])", "object"},
    };
    for (const Case& c : cases) {
        auto r = AnimatorController::FromJson(Json::parse(c.json));
        // An ASSERT, because the next line reads the error, which makes sense only for a failed
        // result.
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
    }
}

}  // namespace
