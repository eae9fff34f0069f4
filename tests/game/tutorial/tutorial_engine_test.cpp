// The tutorial engine: collecting steps, Run, the next-step rule, the ids kept as done
// once a tutorial has run to its end,
// and the manager that starts the tutorials of a level.
#include "tests/game/tutorial/tutorial_fixture.h"

namespace kestrel::test {
namespace {

using Strings = std::vector<std::string>;

// Each test builds a tutorial from probe steps, starts it with Run or through the manager, and
// completes the steps by hand with Finish. The journal shared by the probes shows which steps
// started and in what order, while Done and StoredDone show the finished ids in memory and in the
// saved preferences. The journal belongs to the fixture and not to the engine, so it keeps growing
// across Boot, and a test that reboots must expect the entries of the earlier run in it.
class TutorialEngine : public TutorialFixture {};

TEST_F(TutorialEngine, StepsAreTheActiveTasksInHierarchyOrderWiredToTheTutorial) {
    engine::GameObject* go = engine::GameObject::Create("Tutorial 5");
    // Inactive while it is put together, so that the tutorial wakes at SetActive(true) with its
    // id, its hand and all its children in place.
    go->SetActive(false);
    auto* tutorial = go->AddComponent<Tutorial::Tutorial>();
    tutorial->tutorialId = 5;
    tutorial->hand = Hand();
    // A step on the tutorial's own object counts too, and comes before those of its children.
    auto* own = go->AddComponent<ProbeTask>();
    engine::GameObject* group = engine::GameObject::Create("Group", &go->transform());
    auto* nested = engine::GameObject::Create("Nested", &group->transform())->AddComponent<ProbeTask>();
    engine::GameObject* off = engine::GameObject::Create("Off", &go->transform());
    off->AddComponent<ProbeTask>();
    // Switched off before the tutorial wakes, so its probe is left out: four probes are made and
    // three are collected.
    off->SetActive(false);
    auto* last = engine::GameObject::Create("Last", &go->transform())->AddComponent<ProbeTask>();
    go->SetActive(true);

    ASSERT_EQ(tutorial->_numberTask, 3);
    ASSERT_EQ(tutorial->tasks.size(), 3u);
    // The order is depth first: the object itself, then the grandchild under Group, then Last,
    // which is a later sibling of Group.
    EXPECT_EQ(tutorial->tasks[0].get(), own);
    EXPECT_EQ(tutorial->tasks[1].get(), nested);
    EXPECT_EQ(tutorial->tasks[2].get(), last);
    for (const auto& task : tutorial->tasks) {
        EXPECT_EQ(task->hand.get(), Hand());
        // The completion callback is set while collecting, before any Run.
        EXPECT_TRUE(static_cast<bool>(task->OnComplete));
    }
    EXPECT_EQ(tutorial->_currentTask, 0);
}

TEST_F(TutorialEngine, RunStartsTheFirstStepAndEachCompletionTheNext) {
    Tutorial::Tutorial* tutorial = MakeTutorial(4, {"A", "B", "C"});
    tutorial->Run();
    EXPECT_EQ(*journal, (Strings{"A"}));
    EXPECT_TRUE(tutorial->isRunning());

    // No frame is run between Finish and the check, so the next step starts inside the completion
    // call itself.
    Probe(tutorial, "A")->Finish();
    EXPECT_EQ(*journal, (Strings{"A", "B"}));
    EXPECT_EQ(tutorial->_currentTask, 1);
    Probe(tutorial, "B")->Finish();
    Probe(tutorial, "C")->Finish();
    EXPECT_EQ(*journal, (Strings{"A", "B", "C"}));
    EXPECT_TRUE(tutorial->isOver());
    EXPECT_FALSE(tutorial->isRunning());

    // A step that reports again after the end starts nothing.
    Probe(tutorial, "C")->Finish();
    // An early step is tried as well as the last one: finishing A must not start B a second time.
    Probe(tutorial, "A")->Finish();
    EXPECT_EQ(*journal, (Strings{"A", "B", "C"}));
}

TEST_F(TutorialEngine, StepsThatCompleteAtOnceRunThroughInOneCall) {
    // With completeAtOnce each probe calls Complete from inside its own Process, so B starts
    // before A's Process has returned, and C before B's.
    Tutorial::Tutorial* tutorial = MakeTutorial(4, {"A", "B", "C"}, true);
    tutorial->Run();
    EXPECT_EQ(*journal, (Strings{"A", "B", "C"}));
    EXPECT_TRUE(tutorial->isOver());
    EXPECT_EQ(Done(), (std::vector<int>{4}));
}

TEST_F(TutorialEngine, AStepThatIsGoneIsReplacedByTheLastStepWhichEndsTheTutorial) {
    Tutorial::Tutorial* tutorial = MakeTutorial(4, {"A", "B", "C", "D"});
    tutorial->Run();
    // B goes after Run and before its turn, so the tutorial finds it dead only when A completes.
    // The step then started is D, the last one, and not C, the next one still alive.
    engine::DestroyImmediate(Probe(tutorial, "B"));
    Probe(tutorial, "A")->Finish();
    EXPECT_EQ(*journal, (Strings{"A", "D"}));

    Probe(tutorial, "D")->Finish();
    EXPECT_TRUE(tutorial->isOver());
    // C is passed over for good: ending on D does not go back to it.
    EXPECT_EQ(Probe(tutorial, "C")->processed, 0);
    EXPECT_EQ(Probe(tutorial, "D")->processed, 1) << "the last step runs once";
}

TEST_F(TutorialEngine, TheIdCountsAsDoneWhenTheLastStepCompletesAndIsStoredThen) {
    Tutorial::Tutorial* tutorial = MakeTutorial(1, {"A", "B"});
    tutorial->Run();
    EXPECT_TRUE(Done().empty()) << "started is not done";
    Probe(tutorial, "A")->Finish();
    EXPECT_TRUE(Done().empty());
    // Neither the record in memory nor the stored one may hold the id while a step is still open,
    // or a player who quits here would never see the rest.
    EXPECT_TRUE(StoredDone().empty());
    Probe(tutorial, "B")->Finish();
    EXPECT_EQ(Done(), (std::vector<int>{1}));
    EXPECT_EQ(StoredDone(), (std::vector<int>{1})) << "written at once, a kill afterwards keeps it";

    // The next run of the game: the same tutorial does nothing.
    Boot();
    // The new engine has only the data folder in common with the old one, so the id can have come
    // back only from what was stored.
    EXPECT_EQ(Done(), (std::vector<int>{1}));
    Tutorial::Tutorial* again = MakeTutorial(1, {"A", "B"});
    again->Run();
    // The two entries are A and B of the first run. Had the second Run started a step, there would
    // be a third.
    EXPECT_EQ(journal->size(), 2u) << "only the first run's steps started";
    EXPECT_FALSE(again->isRunning());
    EXPECT_EQ(Done(), (std::vector<int>{1}));
}

TEST_F(TutorialEngine, ATutorialLeftInTheMiddleRunsAgainFromItsFirstStepInTheNextRun) {
    Tutorial::Tutorial* tutorial = MakeTutorial(2, {"A", "B"});
    tutorial->Run();
    Probe(tutorial, "A")->Finish();
    EXPECT_EQ(*journal, (Strings{"A", "B"}));

    // The old engine is torn down here, so `tutorial` must not be used below; `again` takes its
    // place.
    Boot();  // the game was closed on step B
    EXPECT_TRUE(Done().empty());
    Tutorial::Tutorial* again = MakeTutorial(2, {"A", "B"});
    again->Run();
    // The last A is the new run's start: progress inside a tutorial is not kept, only its end.
    EXPECT_EQ(*journal, (Strings{"A", "B", "A"}));
    Probe(again, "A")->Finish();
    Probe(again, "B")->Finish();
    EXPECT_EQ(StoredDone(), (std::vector<int>{2}));
}

TEST_F(TutorialEngine, ATutorialWithoutStepsRecordsNothing) {
    engine::GameObject* go = engine::GameObject::Create("Empty");
    auto* tutorial = go->AddComponent<Tutorial::Tutorial>();
    tutorial->tutorialId = 7;
    // The id is set after the component was added, so a warning that names 7 can only come from
    // this call. Having no step is not the same as having completed the last one, so no id is
    // recorded.
    tutorial->Run();
    EXPECT_TRUE(Done().empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Tutorial 7 has no step"));
}

TEST_F(TutorialEngine, TheManagerRunsTheTutorialsOfTheLevelInListOrder) {
    auto* manager = engine::GameObject::Create("TutorialManager")->AddComponent<Tutorial::TutorialManager>();
    // Adding the component is enough to register the instance; no frame has to pass.
    EXPECT_EQ(Tutorial::TutorialManager::Instance(), manager);
    Tutorial::Tutorial* first = MakeTutorial(3, {"First"});
    Tutorial::Tutorial* other = MakeTutorial(1, {"Other"});
    Tutorial::Tutorial* second = MakeTutorial(3, {"Second"});
    // The ids in list order are 3, 1 and 3, so the two matches are not neighbours and the search
    // must go on past the first match.
    manager->tutorials = {first, other, second};

    manager->CheckTutorial(3);
    EXPECT_EQ(*journal, (Strings{"First", "Second"})) << "two tutorials with the same id both run";
    Probe(first, "First")->Finish();
    EXPECT_EQ(Done(), (std::vector<int>{3}));
    Probe(second, "Second")->Finish();
    // The second tutorial to finish with id 3 does not add the id again.
    EXPECT_EQ(Done(), (std::vector<int>{3}));

    // Id 3 is done by now, and no tutorial in the list has id 2, so neither call starts a step.
    manager->CheckTutorial(3);
    manager->CheckTutorial(2);
    EXPECT_EQ(*journal, (Strings{"First", "Second"}));
    manager->CheckTutorial(1);
    EXPECT_EQ(*journal, (Strings{"First", "Second", "Other"}));
    Probe(other, "Other")->Finish();
    // Ids are kept in the order in which they were completed, not sorted.
    EXPECT_EQ(Done(), (std::vector<int>{3, 1}));

    engine::DestroyImmediate(manager->gameObject());
    // Destroying the manager clears the instance, so that no caller is left with a dead pointer.
    EXPECT_EQ(Tutorial::TutorialManager::Instance(), nullptr);
}

}  // namespace
}  // namespace kestrel::test
