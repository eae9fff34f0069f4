// The level scene's tutorials: who starts them, the drag and merge steps on the real
// grid, and the ids kept as done across runs.
#include "engine/ui/ui_locator.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/field_script_drag.h"
#include "game/battlefield/place_box.h"
#include "game/tutorial/tasks/tutorial_drag_to_place_box.h"
#include "game/tutorial/tasks/tutorial_merge_unit.h"
#include "game/tutorial/tutorial_hand.h"
#include "game/tutorial/tutorial_manager.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

// Plays the tutorials in the real level scene: a test sets the level and the saved grid, opens the
// scene, and then taps where the hand points or drags units between cells. The main controller has
// to be started before the scene opens, since the tutorials do not start without it. Progress is
// read from outside, through the step reports in the log, the highlighted cells, the arrow, the
// visibility of the Fight button and the list of finished ids. After a Boot the set-up has to be
// repeated, and pointers from the old scene are dead.
class LevelTutorials : public LevelSceneTest {
protected:
    // Inactive objects are included, because the hand is hidden for much of the time and the tests
    // ask for it then too.
    Tutorial::TutorialHand* Hand() { return engine::FindObjectOfType<Tutorial::TutorialHand>(true); }
    Tutorial::Tutorial* TutorialOf(int id) {
        for (Tutorial::Tutorial* t : engine::FindObjectsOfType<Tutorial::Tutorial>(true))
            if (t->tutorialId == id) return t;
        return nullptr;
    }
    engine::GameObject* Arrow() {
        // Goes through the scene's root objects by name, so the arrow is still found after it has
        // been switched off.
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == "TutorialArrow") return root;
        return nullptr;
    }
    Puzzle::PlaceBox* Cell(int i) { return Game()->field->GetPlaceableBox(i); }
    std::string Selected() { return Puzzle::EnvironmentManager::Instance()->GetCurrentMapData()->battleFrameSelected; }
    // A cell has no highlight flag to ask; it counts as highlighted when it draws the selected
    // frame of the current map.
    bool Highlighted(int i) { return Cell(i)->renderer->EffectiveTexture() == Selected(); }
    std::vector<int>& Done() { return Records().SaveGameData.tutorialComplete; }
    engine::Vector3 ScreenOf(int cell) {
        engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(Cell(cell)->transform().position());
        // Depth is dropped because the hand's way points lie flat on the screen, and the tests
        // compare them for exact equality.
        p.z = 0;
        return p;
    }
    // The hand taps at the middle of the element a player sees.
    ::testing::AssertionResult PointsAtTheMiddleOf(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        if (!info) return ::testing::AssertionFailure() << "no " << name;
        const engine::Vector2 at(Hand()->pointedAt());
        // Half a pixel is allowed between the hand and the middle of the element.
        if (glm::length(at - info->center) < 0.5f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the hand points at (" << at.x << ", " << at.y << "), " << name
                                             << " is at (" << info->center.x << ", " << info->center.y << ")";
    }
    // ScriptDrag returns an empty string on success, so a refused drag fails here with its reason.
    // The assertion leaves only this helper, and the test itself goes on.
    void Drag(int from, int to) { ASSERT_EQ(Puzzle::ScriptDrag(from, to), ""); }
    // A tap where the hand points, as a player who follows it.
    void TapTheHand() {
        ASSERT_TRUE(Hand() && Hand()->shown()) << "no hand to follow";
        const engine::Vector2 at(Hand()->pointedAt());
        // Press and release each get a frame of their own, so that the input sees both, and they
        // share one position so that they make a click and not a drag.
        eng->input().ReportPointer(true, at);
        Frames(1);
        eng->input().ReportPointer(false, at);
        Frames(1);
    }
};

TEST_F(LevelTutorials, OnlyWithTheMainControllerTheLevelsTutorialStartsAQuarterSecondAfterTheTeamsStand) {
    // On its own the scene runs no tutorial.
    SetLevel(0);
    SavedGrid() = {{2, Melee(0)}, {4, Ranger(0)}};
    ASSERT_NE(Open(), nullptr);
    // Far longer than the quarter second after which a tutorial would have started.
    Seconds(1);
    ASSERT_NE(Hand(), nullptr);
    EXPECT_FALSE(Hand()->shown());
    EXPECT_TRUE(Done().empty());

    Boot();
    StartMainController();
    SetLevel(0);
    SavedGrid() = {{2, Melee(0)}, {4, Ranger(0)}};
    // Loaded directly and not through Open, because the frames must be counted from the moment the
    // game is ready.
    engine::SceneManager::LoadScene(Scenes::LEVEL_BASE_SCENE);
    ASSERT_TRUE(RunUntil([this] { return Game() && Game()->isReady(); }, 1200));
    // 13 frames are 0.217 s, just under the quarter second; with the next 3 it is 16 frames or
    // 0.267 s, just over.
    Frames(13);
    EXPECT_FALSE(Hand()->shown());
    Frames(3);
    ASSERT_TRUE(Hand()->shown());
    EXPECT_TRUE(Done().empty()) << "done once its last step is";
    EXPECT_TRUE(PointsAtTheMiddleOf("fightButton"));

    // Fight is the only step of this tutorial, so a single tap both ends it and starts the battle.
    TapTheHand();
    EXPECT_EQ(Done(), (std::vector<int>{0}));
    EXPECT_TRUE(Game()->IsPlaying());
    EXPECT_TRUE(log->Contains("tutorial_0_step_1"));
    EXPECT_FALSE(Hand()->shown());
    EXPECT_TRUE(TutorialOf(0)->isOver());
}

TEST_F(LevelTutorials, TheDragStepCountsADropOnAnyOtherCellButNotBackOnItsOwn) {
    StartMainController();
    SetLevel(1);
    // The first step is a purchase, which the player must be able to pay for.
    Records().UserData.SetGem(1000);
    // Cells 0 and 1 are left free, so the bought unit lands on cell 0.
    SavedGrid() = {{2, Melee(0)}, {4, Ranger(0)}};
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Hand()->shown());
    EXPECT_TRUE(PointsAtTheMiddleOf("buyBeastGemButton"));

    TapTheHand();
    ASSERT_NE(OnCell(0), nullptr) << "the Melee was bought onto the first free cell";
    EXPECT_TRUE(log->Contains("tutorial_1_step_1"));
    EXPECT_FALSE(Shown("fightButton")) << "Fight waits for the drag";
    auto* drag = engine::FindObjectOfType<Tutorial::Tasks::TutorialDragToPlaceBox>(true);
    EXPECT_EQ(drag->from.get(), Cell(0));
    // The grid has 15 cells in rows of five, so straight ahead from cell 0 to the front row is 0 +
    // 10.
    EXPECT_EQ(drag->target.get(), Cell(10)) << "straight ahead in the front row";
    EXPECT_EQ(Hand()->wayPoints(), (std::vector<engine::Vector3>{ScreenOf(0), ScreenOf(10)}));
    // While the step waits it listens on every cell, not only on the one it suggests.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(static_cast<bool>(Cell(i)->OnUnitPlace)) << i;

    // A drop on its own cell is a placement too, so the step has to compare the cells and go on
    // waiting.
    Drag(0, 0);
    EXPECT_FALSE(log->Contains("tutorial_1_step_2")) << "back on its own cell";
    // Cell 6 is neither the start nor the suggested cell 10, and still completes the step.
    Drag(0, 6);
    EXPECT_TRUE(log->Contains("tutorial_1_step_2")) << "any other cell will do";
    // The callbacks are taken off all cells on completion, or later placements would complete the
    // step again.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(static_cast<bool>(Cell(i)->OnUnitPlace)) << i;
    EXPECT_TRUE(Shown("fightButton"));
    EXPECT_TRUE(PointsAtTheMiddleOf("fightButton"));

    TapTheHand();
    EXPECT_TRUE(log->Contains("tutorial_1_step_3"));
    EXPECT_TRUE(TutorialOf(1)->isOver());
}

TEST_F(LevelTutorials, TheMergeStepHighlightsTheSecondMeleeAndCompletesOnTheFirstPlacement) {
    StartMainController();
    SetLevel(3);
    // Three Melees of level 0 on cells 7, 11 and 13. The Ranger on cell 4 has no partner and must
    // not be listed.
    SavedGrid() = {{4, Ranger(0)}, {7, Melee(0)}, {11, Melee(0)}, {13, Melee(0)}};
    ASSERT_NE(Open(), nullptr);
    auto* merge = engine::FindObjectOfType<Tutorial::Tasks::TutorialMergeUnit>(true);
    EXPECT_EQ(merge->_merge, (std::vector<int>{7, 11, 13}));
    // Only the second of the three is marked, as the place to drop the first.
    EXPECT_TRUE(Highlighted(11));
    EXPECT_FALSE(Highlighted(7));
    EXPECT_FALSE(Highlighted(13));
    EXPECT_FALSE(Shown("fightButton"));
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_TRUE(Arrow()->activeSelf());
    EXPECT_EQ(Hand()->wayPoints(), (std::vector<engine::Vector3>{ScreenOf(7), ScreenOf(11)}));
    // The arrow runs from above cell 7 to above cell 11, facing it.
    const engine::Vector3 a = Cell(7)->transform().position() + merge->arrowOffset;
    const engine::Vector3 b = Cell(11)->transform().position() + merge->arrowOffset;
    // The arrow is somewhere on its way by now, so the checks ask only that it has left the start,
    // has not gone past the end and faces along the path.
    Seconds(0.75f);
    const engine::Vector3 mid = Arrow()->transform().position();
    EXPECT_GT(glm::dot(mid - a, b - a), 0.0f);
    EXPECT_LT(glm::length(mid - a), glm::length(b - a));
    EXPECT_GT(glm::dot(Arrow()->transform().forward(), b - a), 0.0f);

    Drag(7, 11);  // a merge into Melee level 1, never owned: the presentation runs
    EXPECT_TRUE(log->Contains("tutorial_3_step_2"));
    // Highlight and callbacks must be gone from all cells, including 13, which took no part in the
    // merge.
    for (int i = 0; i < 15; ++i) {
        EXPECT_FALSE(Highlighted(i)) << i;
        EXPECT_FALSE(static_cast<bool>(Cell(i)->OnUnitPlace)) << i;
    }
    EXPECT_FALSE(Arrow()->activeSelf());
    // The hand stays away while the new unit is presented, and comes back for Fight only
    // afterwards.
    EXPECT_FALSE(Hand()->shown());
    ASSERT_TRUE(Game()->isShowingNewUnit());
    // Waits up to 480 frames, 8 s, since the length of the presentation is not what is tested
    // here.
    ASSERT_TRUE(RunUntil([this] { return Hand()->shown(); }, 60 * 8));
    EXPECT_FALSE(Game()->isShowingNewUnit());
    EXPECT_TRUE(Shown("fightButton"));
    EXPECT_TRUE(PointsAtTheMiddleOf("fightButton"));
    TapTheHand();
    EXPECT_TRUE(log->Contains("tutorial_3_step_3"));
    EXPECT_TRUE(TutorialOf(3)->isOver());
}

TEST_F(LevelTutorials, WithOneLevelZeroMeleeTheMergeStepPassesWithoutShowingTheHand) {
    StartMainController();
    SetLevel(3);
    // The second Melee is level 1, so only cell 7 holds one of level 0 and there is no pair to
    // merge.
    SavedGrid() = {{4, Ranger(0)}, {7, Melee(0)}, {11, Melee(1)}};
    ASSERT_NE(Open(), nullptr);
    // The step is passed over and not played, so it must not be reported as done by the player.
    EXPECT_FALSE(log->Contains("tutorial_3_step_2"));
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(Highlighted(i)) << i;
    EXPECT_TRUE(Done().empty());
    EXPECT_FALSE(Hand()->shown()) << "the hand waits for the presentation that never comes";
    // With no presentation to end the wait, the hand must turn up by itself within this time.
    Seconds(5.6f);
    EXPECT_TRUE(Hand()->shown());
    EXPECT_TRUE(PointsAtTheMiddleOf("fightButton"));
}

TEST_F(LevelTutorials, ATutorialLeftInTheMiddleShowsAgainWhenTheGameResumesAtItsLevel) {
    StartMainController();
    SetLevel(3);
    // Only two Melees here, so cell 11 is again the second one and gets the highlight.
    SavedGrid() = {{7, Melee(0)}, {11, Melee(0)}};
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Highlighted(11));
    // The game is left in the middle of the tutorial and started again.
    Boot();
    // The tutorial had started but not ended, so nothing was stored and it may start again.
    EXPECT_TRUE(Done().empty());
    StartMainController();
    SetLevel(3);
    SavedGrid() = {{7, Melee(0)}, {11, Melee(0)}};
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Highlighted(11));
    EXPECT_TRUE(Arrow()->activeSelf());
    EXPECT_TRUE(Hand()->shown());
    EXPECT_FALSE(Shown("fightButton"));

    // Played to its end this time, it is not shown again.
    Drag(7, 11);
    // The merge is followed by the unit's presentation, so Fight cannot be tapped until the hand
    // is back.
    ASSERT_TRUE(RunUntil([this] { return Hand()->shown(); }, 60 * 8));
    TapTheHand();
    EXPECT_EQ(Done(), (std::vector<int>{3}));
    Boot();
    StartMainController();
    SetLevel(3);
    // The same level and grid as before, so that the stored id is the only reason for the tutorial
    // to stay away.
    SavedGrid() = {{7, Melee(0)}, {11, Melee(0)}};
    ASSERT_NE(Open(), nullptr);
    Seconds(1);
    EXPECT_FALSE(Highlighted(11));
    EXPECT_FALSE(Hand()->shown());
    // With the tutorial done nothing holds Fight back, although the two Melees could be merged.
    EXPECT_TRUE(Shown("fightButton"));
}

// A player who does something else than the hand shows: the step waits for what it
// teaches, and points at the unit to move when the one it showed is merged away.
TEST_F(LevelTutorials, ASecondPurchaseOrAMergeIsNotTheDragToTheFront) {
    StartMainController();
    SetLevel(1);
    // Enough for two purchases: the one the hand asks for and one more.
    Records().UserData.SetGem(100000);
    SavedGrid() = {{2, Melee(0)}, {4, Ranger(0)}};
    ASSERT_NE(Open(), nullptr);
    TapTheHand();  // the Melee lands on cell 0
    auto* drag = engine::FindObjectOfType<Tutorial::Tasks::TutorialDragToPlaceBox>(true);
    ASSERT_EQ(drag->from.get(), Cell(0));

    // Cell 0 is taken now, so the next free cell is 1.
    Tap("buyBeastGemButton");
    ASSERT_NE(OnCell(1), nullptr) << "the second Melee lands on cell 1";
    EXPECT_FALSE(log->Contains("tutorial_1_step_2")) << "a purchase is no drag";
    EXPECT_FALSE(Shown("fightButton"));
    // The newly bought unit does not take over; the hand still shows the first one.
    EXPECT_EQ(drag->from.get(), Cell(0));

    // Cell 1 is another cell, which would complete the step for a plain move. It holds a unit of
    // the same kind and level, so the drop is a merge and does not count.
    Drag(0, 1);  // the two bought units merge on cell 1 instead
    EXPECT_FALSE(log->Contains("tutorial_1_step_2")) << "a merge is not the drag to the front";
    EXPECT_FALSE(Shown("fightButton"));
    // The merged unit on cell 1 is the one to drag now, straight ahead.
    ASSERT_TRUE(RunUntil([this] { return Game() && !Game()->isShowingNewUnit(); }, 60 * 8));
    // The presentation ends with Fight still hidden: showing it again is up to the drag step.
    EXPECT_FALSE(Shown("fightButton")) << "the new unit's presentation leaves Fight to the tutorial";
    EXPECT_EQ(drag->from.get(), Cell(1));
    // The start has moved to cell 1, and the target moves with it: 1 + 10 = 11.
    EXPECT_EQ(drag->target.get(), Cell(11));
    EXPECT_EQ(Hand()->wayPoints(), (std::vector<engine::Vector3>{ScreenOf(1), ScreenOf(11)}));
    EXPECT_TRUE(Done().empty());

    Drag(1, 11);
    EXPECT_TRUE(log->Contains("tutorial_1_step_2"));
    EXPECT_TRUE(Shown("fightButton"));
    TapTheHand();
    EXPECT_EQ(Done(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace kestrel::test
