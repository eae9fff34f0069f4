// The lines a tester waits, taps and checks with, against a real engine: UI elements
// found through the UI locator as the game finds them, world objects through the main
// camera, presses through the UI event system.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/headless/script.h"
#include "engine/platform/headless/script_runner.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
using namespace engine::headless;
using Json = nlohmann::json;

namespace {

// Turns its target on at frame `on` and off at frame `off` (counted in its Updates).
class Switcher : public ComponentOf<Switcher> {
public:
    // Must be set before frame on or off comes up, as it is used there without a check.
    GameObject* target = nullptr;
    // Updates are counted from 1, so -1 never matches and leaves that switch out.
    int on = -1;
    int off = -1;
    // The component has to sit on an object other than its target: an inactive object gets no
    // Update and could not turn itself on again.
    void Update() override {
        ++frames_;
        if (frames_ == on) target->SetActive(true);
        if (frames_ == off) target->SetActive(false);
    }

private:
    int frames_ = 0;
};

class Presses : public ComponentOf<Presses> {
public:
    std::vector<Vector2> at;
    // Keeps the position of each press, so a test can check both how many arrived and where.
    void OnPointerDown(const PointerEventData& e) override { at.push_back(e.position); }
};

class ScriptWorldTest : public ::testing::Test {
protected:
    // The engine is a member and so exists before this body runs and creates objects in it. The
    // camera is tagged because world objects are looked for through the main camera.
    ScriptWorldTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        auto* rt = ui::RectTransform::Create("Canvas");
        rt->gameObject()->AddComponent<ui::Canvas>();
        rt->gameObject()->AddComponent<ui::CanvasScaler>();
        canvas = rt;
    }

    ui::Image* MakeImage(const std::string& name, Vector2 centre, Vector2 size) {
        auto* rt = ui::RectTransform::Create(name, canvas);
        // With both anchors in the lower left corner, the anchored position counts from that
        // corner, so tests can give the same coordinates that the tap messages report.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt->gameObject()->AddComponent<ui::Image>();
    }

    // A box with a collider `distance` ahead of the camera (the centre of the screen).
    GameObject* MakeBox(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        // The box reaches 1 unit to each side of its position.
        go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        return go;
    }

    ScriptOutcome Run(const std::string& text) {
        auto script = ParseScript(text);
        EXPECT_TRUE(script.ok()) << script.error();
        ScriptRunner runner(hooks, out);
        return runner.Run(*script);
    }
    // The result lines printed so far.
    std::vector<Json> Lines() const {
        std::vector<Json> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(Json::parse(l));
        return lines;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Engine eng;
    ui::RectTransform* canvas = nullptr;
    ScriptHooks hooks = LocatorHooks();
    std::ostringstream out;
    const Vector2 centre{540, 960};
};

TEST_F(ScriptWorldTest, WaitsStepUntilTheElementShowsAndUntilItGoes) {
    ui::Image* popup = MakeImage("popup", centre, {300, 300});
    popup->gameObject()->SetActive(false);
    auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    switcher->target = popup->gameObject();
    switcher->on = 30;
    switcher->off = 50;
    // The popup shows after 30 frames, well within the default time-out, and goes 20 frames later,
    // within the 60 frames that 1 second allows. The two checks in between take no frames, so the
    // total is 50.
    ScriptOutcome outcome = Run("wait-until popup\nexpect-visible popup\nwait-gone popup 1\nexpect-gone popup\n");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    const auto lines = Lines();
    EXPECT_EQ(lines[0]["frames"], 30) << "shown by the Update of frame 30, seen before frame 31";
    EXPECT_EQ(lines[0]["found"], "ui");
    EXPECT_EQ(lines[2]["frames"], 20);
    EXPECT_EQ(Time::frameCount(), 50);
}

TEST_F(ScriptWorldTest, WaitsThatRunOutFailWithTheLineAndWhy) {
    MakeImage("banner", centre, {300, 100});
    ui::Image* hidden = MakeImage("faded", {200, 200}, {100, 100});
    // An alpha of zero leaves the element active but not visible, which gets a message of its own,
    // apart from the one for a missing name.
    hidden->SetColor({1, 1, 1, 0});
    ui::Image* off = MakeImage("locked", {540, 300}, {200, 100});
    // The button can be seen but cannot be pressed; wait-until asks for both, so it has to run out
    // here.
    off->gameObject()->AddComponent<ui::Button>()->SetInteractable(false);
    struct Case {
        const char* script;
        const char* error;
        long long frames;
    };
    // At 60 frames a second 0.5 s is 30 frames, 0.25 s is 15 and the default of 10 s is 600. A
    // wait that fails must use up exactly its time-out.
    const Case cases[] = {
        {"wait-until never 0.5",
         "script line 1: 'never' did not show within 0.5 s: no active UI element or world object is named 'never'", 30},
        {"wait-until never", "script line 1: 'never' did not show within 10 s", 600},
        {"wait-until faded 0.1", "'faded' did not show within 0.1 s: the UI element 'faded' is there but not visible",
         6},
        {"wait-gone banner 0.25", "script line 1: 'banner' still shows after 0.25 s (a visible UI element)", 15},
        {"wait-until locked 0.2", "'locked' shows but took no presses within 0.2 s", 12},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that the last line printed belongs to it. The frame counter
        // cannot be reset this way, which is why the difference is taken.
        out.str("");
        const int64_t before = Time::frameCount();
        ScriptOutcome outcome = Run(c.script);
        EXPECT_FALSE(outcome.ok) << c.script;
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
        EXPECT_EQ(Time::frameCount() - before, c.frames) << c.script;
        EXPECT_EQ(Lines().back()["frames"], c.frames) << c.script;
    }
}

TEST_F(ScriptWorldTest, TapRefusesWhatAPlayerCouldNotPress) {
    ui::Image* fightImage = MakeImage("fight", {540, 300}, {300, 150});
    auto* fight = fightImage->gameObject()->AddComponent<ui::Button>();
    int clicks = 0;
    fight->onClick.Add([&] { ++clicks; });
    ASSERT_TRUE(Run("tap fight\n").ok);
    EXPECT_EQ(clicks, 1);

    // Created later on the same canvas, so it lies above the button, and it is large enough to
    // hide it completely.
    ui::Image* cover = MakeImage("cover", {540, 300}, {1080, 600});
    ScriptOutcome covered = Run("tap fight\n");
    EXPECT_EQ(covered.error, "script line 1: a tap on 'fight' at (540, 300) lands on 'Canvas/cover' first");
    // Each obstacle is removed before the next is set up; otherwise the tap would be refused for
    // the earlier reason.
    cover->gameObject()->SetActive(false);

    fight->SetInteractable(false);
    EXPECT_EQ(Run("tap fight\n").error, "script line 1: 'fight' shows but takes no presses now (not interactable)");
    fight->SetInteractable(true);
    fightImage->gameObject()->SetActive(false);
    EXPECT_EQ(Run("tap fight\n").error, "script line 1: no active UI element or world object is named 'fight'");
    // Still the one click from the first tap: a refused tap must not reach the button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptWorldTest, TapReachesAWorldObjectWhereTheCameraShowsIt) {
    // Straight ahead of the camera, so the box is expected in the centre of the screen.
    GameObject* reward = MakeBox("reward", {0, 0, 10});
    auto* presses = reward->AddComponent<Presses>();
    ScriptOutcome outcome = Run("expect-visible reward\ntap reward\n");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_EQ(presses->at.size(), 1u);
    EXPECT_NEAR(presses->at[0].x, centre.x, 0.5f);
    EXPECT_NEAR(presses->at[0].y, centre.y, 0.5f);
    const auto lines = Lines();
    EXPECT_EQ(lines[0]["found"], "world");
    // The result tells a press on a world object from one on a UI element.
    EXPECT_EQ(lines[1]["world"], true);

    // Seen from the camera, a box to the right stands right of the centre.
    reward->transform().SetPosition({2, 0, 10});
    ASSERT_TRUE(Run("tap reward\n").ok);
    ASSERT_EQ(presses->at.size(), 2u);
    EXPECT_GT(presses->at[1].x, centre.x + 50);
    reward->transform().SetPosition({0, 0, 10});

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* error;
    };
    // Declared outside the table because the lambdas capture them by reference: arrange fills them
    // in and undo uses them afterwards.
    GameObject* wall = nullptr;
    ui::Image* panel = nullptr;
    const Case cases[] = {
        {"behind the camera",
         [&] {
             // Ten units behind the camera, on its axis: a projection that ignored depth could
             // still put this point in the middle of the screen.
             reward->transform().SetPosition({0, 0, -10});
         },
         [&] {
             reward->transform().SetPosition({0, 0, 10});
         },
         "the world object 'reward' is off the screen"},
        {"far to the side",
         [&] {
             // At a depth of 10, 100 units sideways is far outside the view.
             reward->transform().SetPosition({100, 0, 10});
         },
         [&] {
             reward->transform().SetPosition({0, 0, 10});
         },
         "the world object 'reward' is off the screen"},
        {"behind a wall",
         [&] {
             // Halfway between the camera and the reward, so a ray through the centre of the
             // screen meets the wall first.
             wall = MakeBox("wall", {0, 0, 5});
         },
         [&] { wall->SetActive(false); }, "a tap on the world object 'reward' at (540, 960) reaches 'wall' first"},
        {"under a panel",
         [&] {
             // The panel covers the spot where the reward is seen, and UI takes a press before the
             // world does.
             panel = MakeImage("panel", centre, {300, 300});
         },
         [&] { panel->gameObject()->SetActive(false); },
         "a tap on the world object 'reward' at (540, 960) lands on the UI element 'Canvas/panel' first"},
    };
    for (const Case& c : cases) {
        c.arrange();
        ScriptOutcome refused = Run("tap reward\n");
        EXPECT_NE(refused.error.find(c.error), std::string::npos) << c.what << ": " << refused.error;
        // The cases share one scene, so each must put it back before the next one starts.
        c.undo();
    }
    // The two presses are those of the accepted taps above.
    EXPECT_EQ(presses->at.size(), 2u) << "no refused tap pressed";
}

TEST_F(ScriptWorldTest, AWorldObjectShowsOnlyOnTheScreen) {
    GameObject* reward = MakeBox("reward", {0, 0, 10});
    reward->SetActive(false);
    auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    switcher->target = reward;
    switcher->on = 12;
    ASSERT_TRUE(Run("expect-gone reward\nwait-until reward 1\n").ok);
    // Index 1 is the wait, after the line for expect-gone. The switcher turns the reward on in its
    // 12th Update, well within the 60 frames of the time-out.
    EXPECT_EQ(Lines()[1]["frames"], 12);
    reward->transform().SetPosition({0, 500, 10});
    // A time-out of 0 leaves no frames to wait, so the object must count as gone at once. It is
    // still active and only out of view.
    EXPECT_TRUE(Run("wait-gone reward 0\n").ok) << "flown off the top";
    // Finding the text at position 0 means the message starts with it; what follows is left open.
    EXPECT_EQ(Run("expect-visible reward\n").error.find("script line 1: the world object 'reward' is off the screen"),
              0u);
}

TEST(ScriptClockTest, ClockMovesTheGamesClockThroughItsHook) {
    Engine eng;
    std::ostringstream out;
    double moved = 0;
    ScriptHooks hooks;
    // Returns the total offset and not the last step, and that total is what the runner prints:
    // 7200 after the first line, then 7200 + 88200 = 95400.
    hooks.advanceClock = [&](double seconds) -> Result<double> {
        moved += seconds;
        return moved;
    };
    ScriptRunner runner(hooks, out);
    ScriptOutcome outcome = runner.Run(*ParseScript("clock +2h\nclock +1d30m\n"));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_DOUBLE_EQ(moved, 2 * 3600 + 86400 + 1800);
    EXPECT_NE(out.str().find("\"offset\":95400.0"), std::string::npos) << out.str();
    EXPECT_EQ(Time::frameCount(), 0) << "moving the clock takes no frame";

    ScriptRunner bare({}, out);
    // Without the hook the command must fail with a message instead of passing without effect.
    EXPECT_EQ(bare.Run(*ParseScript("clock +1h\n")).error, "script line 1: the game has no clock to move");
}

TEST(ScriptRecordTest, ExpectRecordComparesTheValueAtAPath) {
    Engine eng;
    std::ostringstream out;
    ScriptHooks hooks;
    hooks.dumpRecords = [] {
        return std::optional<Json>(
            Json::parse(R"({"UserData":{"Gem":30,"Name":"Ann"},"SaveGameData":{"Units":{"2":{"level":1}}}})"));
    };
    ScriptRunner runner(hooks, out);
    // An empty error stands for success. A value may be a number, a bare word or a whole object
    // written as JSON. The last case steps below a plain number, which must be reported as a
    // missing path and not throw.
    const std::pair<const char*, const char*> cases[] = {
        {"expect-record /UserData/Gem 30", ""},
        {"expect-record /UserData/Name Ann", ""},
        {"expect-record /SaveGameData/Units {\"2\":{\"level\":1}}", ""},
        {"expect-record /UserData/Gem 31", "script line 1: /UserData/Gem is 30, expected 31"},
        {"expect-record /UserData/Level 1", "script line 1: the records hold nothing at /UserData/Level"},
        {"expect-record /UserData/Gem/0 1", "script line 1: the records hold nothing at /UserData/Gem/0"},
    };
    for (const auto& [line, error] : cases) EXPECT_EQ(runner.Run(*ParseScript(line)).error, error) << line;
    ScriptRunner bare({}, out);
    // With no hook for the records, the command fails before any path is looked up.
    EXPECT_EQ(bare.Run(*ParseScript("expect-record /UserData/Gem 30")).error, "script line 1: no records exist");
}

}  // namespace
