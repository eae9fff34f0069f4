// When each kind of step completes, and what it does on the way.
#include <functional>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/tutorial/tasks/tutorial_click_task.h"
#include "game/tutorial/tasks/tutorial_disable_component.h"
#include "game/tutorial/tasks/tutorial_disable_task.h"
#include "game/tutorial/tasks/tutorial_enable_component.h"
#include "game/tutorial/tasks/tutorial_enable_task.h"
#include "game/tutorial/tasks/tutorial_move_object.h"
#include "game/tutorial/tasks/tutorial_run_scene_action.h"
#include "game/tutorial/tasks/tutorial_show_hand.h"
#include "game/tutorial/tasks/tutorial_wait.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace kestrel::test {
namespace {

using namespace Tutorial::Tasks;

// Runs single steps without a tutorial around them: Run creates the step, stands in for the
// tutorial by setting the hand and the completion callback, and calls Process once. Each test then
// drives what the step waits for, be it a click, time or nothing, and reads the completion count.
// The count is shared by all steps of one test, so a test that runs several in turn sets it back
// to zero before each.
class TutorialSteps : public TutorialFixture {
public:
    // Makes `Task` on a fresh object, lets `setUp` fill its fields, gives it the hand
    // and a completion counter, and processes it.
    template <class Task>
    Task* Run(const std::function<void(Task&)>& setUp = {}) {
        // The object is active, so the component exists before setUp fills its fields. A step
        // therefore has to read them in Process and not when it is created.
        auto* task = engine::GameObject::Create("Step")->AddComponent<Task>();
        if (setUp) setUp(*task);
        task->hand = Hand();
        // Set before Process, because many steps complete inside that call and would otherwise go
        // uncounted.
        task->OnComplete = [this](Tutorial::TutorialTask*) { ++completions; };
        task->Process();
        return task;
    }

protected:
    engine::ui::Button* MakeButton(const std::string& name, engine::Vector2 at) {
        engine::ui::RectTransform* rt = engine::ui::RectTransform::Create(name, Canvas());
        // Pinned to the lower left corner with a size of 200 by 120, so that its position on the
        // screen is known.
        rt->PinTo({0, 0}, {200, 120}, at);
        rt->gameObject()->AddComponent<engine::ui::Image>();
        return rt->gameObject()->AddComponent<engine::ui::Button>();
    }

    int completions = 0;
};

// One row of the table below: `run` prepares the two objects and processes the step, `check` looks
// at the same two objects afterwards.
struct AtOnceCase {
    const char* label;
    std::function<void(TutorialSteps&, engine::GameObject& a, engine::GameObject& b)> run;
    std::function<void(engine::GameObject& a, engine::GameObject& b)> check;
};

TEST_F(TutorialSteps, StepsThatActOnTheSceneCompleteAtOnce) {
    // Filled by the scene action case through references, so both variables must outlive the
    // table.
    int calls = 0;
    std::vector<int> order;
    const std::vector<AtOnceCase> cases = {
        {"enable objects",
         [](TutorialSteps& t, engine::GameObject& a, engine::GameObject& b) {
             // Switched off first, or the check would pass without the step doing anything.
             a.SetActive(false), b.SetActive(false);
             t.Run<TutorialEnableTask>([&](TutorialEnableTask& s) { s.enableObjects = {&a, &b}; });
         },
         [](engine::GameObject& a, engine::GameObject& b) { EXPECT_TRUE(a.activeSelf() && b.activeSelf()); }},
        {"disable objects",
         [](TutorialSteps& t, engine::GameObject& a, engine::GameObject& b) {
             // The empty entry stands between the two objects: it must be skipped, and `b` after
             // it must still be reached.
             t.Run<TutorialDisableTask>([&](TutorialDisableTask& s) { s.disableObjects = {&a, nullptr, &b}; });
         },
         [](engine::GameObject& a, engine::GameObject& b) { EXPECT_FALSE(a.activeSelf() || b.activeSelf()); }},
        {"enable component",
         [](TutorialSteps& t, engine::GameObject& a, engine::GameObject&) {
             // Only the component is switched off; its object stays active throughout.
             a.GetComponent<engine::ui::Image>()->SetEnabled(false);
             t.Run<TutorialEnableComponent>(
                 [&](TutorialEnableComponent& s) { s.component = a.GetComponent<engine::ui::Image>(); });
         },
         [](engine::GameObject& a, engine::GameObject&) {
             EXPECT_TRUE(a.GetComponent<engine::ui::Image>()->enabled());
         }},
        {"disable component",
         [](TutorialSteps& t, engine::GameObject& a, engine::GameObject&) {
             t.Run<TutorialDisableComponent>(
                 [&](TutorialDisableComponent& s) { s.component = a.GetComponent<engine::ui::Image>(); });
         },
         [](engine::GameObject& a, engine::GameObject&) {
             EXPECT_FALSE(a.GetComponent<engine::ui::Image>()->enabled());
         }},
        {"scene action",
         [&](TutorialSteps& t, engine::GameObject&, engine::GameObject&) {
             t.Run<TutorialRunSceneAction>([&](TutorialRunSceneAction& s) {
                 // The empty action in the middle must not stop the list, so the expected order is
                 // 1, 2.
                 s.action = {[&] { order.push_back(1); }, nullptr, [&] { order.push_back(2), ++calls; }};
             });
         },
         [&](engine::GameObject&, engine::GameObject&) {
             EXPECT_EQ(order, (std::vector<int>{1, 2}));
         }},
    };
    for (const AtOnceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // New objects for every case, so that one step's changes cannot make the next check pass.
        engine::GameObject* a = engine::GameObject::Create("A");
        a->AddComponent<engine::ui::Image>();
        engine::GameObject* b = engine::GameObject::Create("B");
        completions = 0;
        c.run(*this, *a, *b);
        // No frame has run since Process, so the completion came from inside that call, and only
        // once.
        EXPECT_EQ(completions, 1);
        c.check(*a, *b);
    }
    // Counted by the second action alone, so 1 means that the list went through to its end exactly
    // once.
    EXPECT_EQ(calls, 1);
}

TEST_F(TutorialSteps, AClickStepCompletesOnTheButtonsFirstClickOnly) {
    engine::ui::Button* button = MakeButton("fightButton", {300, 200});
    // A rotation other than zero, so that the check after the click can tell whether the hand kept
    // its own.
    Hand()->transform().SetLocalEulerAngles({0, 0, 5});
    auto* click = Run<TutorialClickTask>([&](TutorialClickTask& s) {
        // The two ids make up the reported name: "1" and "3" give tutorial_1_step_3.
        s.task_id = "1";
        s.process_id = "3";
        s.button = button;
    });
    // Process only starts listening and shows the hand; the step stays open until the click.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Hand()->shown());
    const engine::Vector2 centre = engine::ui::RectTransform::Of(button->gameObject())->screenCenter();
    EXPECT_EQ(engine::Vector2(Hand()->pointedAt()), centre) << "the hand taps at the middle of the button";

    // Invoked directly, without the pointer, so only the step's listener is tested here.
    button->onClick.Invoke();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains("tutorial_1_step_3"));
    EXPECT_FALSE(Hand()->shown());
    EXPECT_NEAR(Hand()->transform().localEulerAngles().z, 5, 1e-3f);
    EXPECT_FALSE(click->isListening());
    // A listener left on the button would complete the step a second time, and in a tutorial that
    // could push on a later step.
    button->onClick.Invoke();
    EXPECT_EQ(completions, 1) << "it stopped listening";
}

TEST_F(TutorialSteps, AClickStepTapsAtItsAnchorWithTheAnchorsRotation) {
    engine::ui::Button* button = MakeButton("moreGemButton", {300, 200});
    engine::ui::RectTransform* anchor = engine::ui::RectTransform::Create("HandAnchor", Canvas());
    // Away from the button's own position, so that pointing at the anchor cannot be confused with
    // pointing at the button.
    anchor->PinTo({0, 0}, {1, 1}, {420, 260});
    anchor->transform().SetLocalEulerAngles({0, 0, -30});
    Run<TutorialClickTask>([&](TutorialClickTask& s) {
        s.task_id = "2";
        s.process_id = "2";
        s.button = button;
        s.rotatingAndOffset = &anchor->transform();
    });
    EXPECT_EQ(Hand()->pointedAt(), anchor->transform().position());
    // Angles are read back in the range from 0 to 360, so -30 becomes 330.
    EXPECT_NEAR(Hand()->transform().localEulerAngles().z, 330, 1e-3f);
    button->onClick.Invoke();
    // The hand is shared by all steps, so a rotation left behind would tilt it in the next one.
    EXPECT_NEAR(Hand()->transform().localEulerAngles().z, 0, 1e-3f) << "its own rotation is back";
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialSteps, WithoutAHandAClickCompletesButReportsNothing) {
    engine::ui::Button* button = MakeButton("fightButton", {300, 200});
    // Built by hand because Run would give the step a hand.
    auto* click = engine::GameObject::Create("Step")->AddComponent<TutorialClickTask>();
    click->task_id = "0";
    click->process_id = "1";
    click->button = button;
    click->OnComplete = [this](Tutorial::TutorialTask*) { ++completions; };
    click->Process();
    button->onClick.Invoke();
    // The step must complete all the same, or a tutorial without a hand would be stuck on it.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(log->Contains("tutorial_0_step_1"));
}

TEST_F(TutorialSteps, TheShowHandStepPointsAtItsAnchorReportsStepTwoOneAndCompletes) {
    engine::ui::RectTransform* anchor = engine::ui::RectTransform::Create("HandAnchor", Canvas());
    anchor->PinTo({0, 0}, {1, 1}, {640, 380});
    anchor->transform().SetLocalEulerAngles({0, 0, 15});
    // The test sets no ids, so the 2 and the 1 in the report come from the step itself.
    Run<TutorialShowHand>([&](TutorialShowHand& s) { s.rotatingAndOffset = &anchor->transform(); });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains("tutorial_2_step_1"));
    // Unlike the click step, this one leaves the hand visible and rotated when it completes, for
    // the steps after it.
    EXPECT_TRUE(Hand()->shown()) << "the hand keeps pointing";
    EXPECT_EQ(Hand()->pointedAt(), anchor->transform().position());
    EXPECT_NEAR(Hand()->transform().localEulerAngles().z, 15, 1e-3f);
}

TEST_F(TutorialSteps, AWaitCompletesAfterItsDurationOfUnscaledTime) {
    // Scaled time stands still, so a wait that counted it would never end.
    engine::Time::SetTimeScale(0);
    Run<TutorialWait>([](TutorialWait& s) { s.duration = 1; });
    // 57 frames are 0.95 s, and the next 6 bring it to 1.05 s, so the end is pinned to within a
    // tenth of a second.
    Seconds(0.95f);
    EXPECT_EQ(completions, 0);
    Seconds(0.1f);
    EXPECT_EQ(completions, 1);
    // Set back so that the stopped clock does not reach beyond this test.
    engine::Time::SetTimeScale(1);
}

TEST_F(TutorialSteps, AMoveCompletesWhenItEndsOrAtOnceOrNeverWhenItLoops) {
    engine::GameObject* from = engine::GameObject::Create("From");
    engine::GameObject* to = engine::GameObject::Create("To");
    // A path of 4 units along z, so at linear speed the object should be at 2 after half of the
    // one second.
    to->transform().SetPosition({0, 0, 4});
    const engine::Vector3 offset(0, 1, 0);
    struct Case {
        // The flags are followed by the completions expected after 0.5 s and after 1.05 s in
        // total.
        bool callbackWhenFinish, isLoop;
        int afterHalf, afterEnd;
    };
    // Waiting for the end gives 0 then 1. Not waiting gives 1 already at the start, and no second
    // one at the end. A loop that waits for its end never gets there, so 0 and 0.
    for (const Case c : {Case{true, false, 0, 1}, Case{false, false, 1, 1}, Case{true, true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "callback " << c.callbackWhenFinish << " loop " << c.isLoop);
        engine::GameObject* moved = engine::GameObject::Create("Moved");
        completions = 0;
        Run<TutorialMoveObject>([&](TutorialMoveObject& s) {
            s.target = &moved->transform();
            s.from = &from->transform();
            s.to = &to->transform();
            s.offset = offset;
            s.duration = 1;
            s.easing = engine::Ease::Linear;
            s.isLoop = c.isLoop;
            s.callbackWhenFinish = c.callbackWhenFinish;
        });
        // The object is put at `from` plus the offset during Process, before any frame.
        EXPECT_EQ(moved->transform().position(), offset);
        // The offset raises the object but not the point it looks at: from (0, 1, 0) to (0, 0, 4)
        // the direction is (0, -1, 4), and 4 / √17 = 0.970.
        EXPECT_NEAR(moved->transform().forward().z, 0.97f, 0.01f) << "it faces `to`, seen from above it";
        Seconds(0.5f);
        EXPECT_EQ(completions, c.afterHalf);
        // Holds in all three cases: completing at once does not stop the motion.
        EXPECT_NEAR(moved->transform().position().z, 2, 0.05f);
        Seconds(0.55f);
        EXPECT_EQ(completions, c.afterEnd);
        // A looping object has gone past the end of its first pass by now, so its position is
        // checked only when it does not loop.
        if (!c.isLoop) {
            EXPECT_NEAR(moved->transform().position().z, 4, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace kestrel::test
