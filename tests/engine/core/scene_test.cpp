/*
 * Loads and unloads scenes while stepping the engine's frames by hand, since a request only takes
 * effect once a frame runs. The fixture registers two scenes as callbacks that create named
 * objects, one of them with a component that counts its Awake calls. The tests look those objects
 * up by name before and after each step, to see what was built, kept or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

struct Marker : ComponentOf<Marker> {
    // May be null, and Awake then counts nothing.
    int* awakes = nullptr;
    void Awake() override {
        if (awakes) ++*awakes;
    }
};

struct SceneTest : ::testing::Test {
    Engine eng;
    int awakes = 0;
    SceneTest() {
        // The counter is attached only after AddComponent returns. An Awake called inside
        // AddComponent would find it null, so the count of 1 in the test also shows that Awake
        // runs later.
        SceneManager::Register("Menu",
                               [this] { GameObject::Create("MenuRoot")->AddComponent<Marker>()->awakes = &awakes; });
        SceneManager::Register("Level", [] { GameObject::Create("LevelRoot"); });
    }
};

TEST_F(SceneTest, LoadSceneCompletesInTheNextFrameAndReplacesTheOldOne) {
    auto* keep = GameObject::Create("Keeper");
    DontDestroyOnLoad(keep);
    GameObject::Create("Doomed");
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });

    SceneManager::LoadScene("Menu");
    // The load is only queued so far, so the old scene is still in place.
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    eng.RunFrames(1);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

    SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    eng.RunFrames(1);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    // An additive load leaves the earlier scene active, although sceneLoaded is raised for both.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Level"}));

    auto op = SceneManager::UnloadSceneAsync("Level");
    ASSERT_TRUE(op);
    eng.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);
}

TEST_F(SceneTest, HeldBackBackgroundLoadStopsAtNinetyPercent) {
    // Spreads the load over four frames, so after two of them progress lies strictly between 0 and
    // 0.9.
    SceneManager::SetBackgroundLoadFrames(4);
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&](AsyncOperation&) { completed = true; };
    eng.RunFrames(2);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_LT(op->progress, 0.9f);
    // Far more frames than the load needs, so what keeps it at 0.9 is the withheld activation and
    // not lack of time.
    eng.RunFrames(20);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);
    op->allowSceneActivation = true;
    eng.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsALoggedErrorAndNoOperation) {
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

}  // namespace
