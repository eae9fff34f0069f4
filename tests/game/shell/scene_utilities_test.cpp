// The shell's scene utilities: the scene helper, the additive scene loader and the
// delayed call.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/shell/call_after_delay.h"
#include "game/shell/scene_helper.h"
#include "game/shell/scene_loader.h"
#include "shell_fixture.h"

using namespace Controllers;
using engine::SceneManager;
using kestrel::test::ShellFixture;

namespace {

class SceneUtilitiesTest : public ShellFixture {
protected:
    // Every registered scene counts its builds and leaves a root object named after itself, so a
    // test can tell a reload from a scene that stayed and see whether an unload took the objects
    // too. The names are string literals, so the captured pointers stay valid.
    SceneUtilitiesTest() {
        for (const char* name : {"Base", "Extra1", "Extra2"})
            SceneManager::Register(name, [this, name] {
                ++builds[name];
                engine::GameObject::Create(std::string(name) + "Root");
            });
    }
    // Lists the loaded scenes by index, so comparisons check the order of loading as well as the
    // set.
    static std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(SceneManager::sceneCount()));
        for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i).name());
        return names;
    }
    std::map<std::string, int> builds;
};

TEST_F(SceneUtilitiesTest, LoadSceneReplacesOrAddsAndWithNoNameReloadsTheActiveScene) {
    SceneHelper::LoadScene("Base");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Base");
    SceneHelper::LoadScene("Extra1", /*additive=*/true);
    Frames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base", "Extra1"}));
    EXPECT_EQ(ActiveScene(), "Base");

    // With no name the active scene, Base, is loaded again as a replacement. Extra1 goes, and the
    // build count of 2 shows that Base was rebuilt and not just kept.
    SceneHelper::LoadScene();
    Frames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base"}));
    EXPECT_EQ(builds["Base"], 2);
}

TEST_F(SceneUtilitiesTest, SetActiveMakesTheLoadedSceneActiveOneFrameLaterThroughADelayedCall) {
    SceneHelper::LoadScene("Base");
    Frames(1);
    SceneHelper::LoadScene("Extra1", /*additive=*/true, /*setActive=*/true);
    // The delayed call exists as soon as the load is requested, while Base is still active: a
    // scene cannot become active before it has loaded.
    EXPECT_NE(engine::GameObject::Find("CallAfterDelay"), nullptr);
    EXPECT_EQ(ActiveScene(), "Base");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Extra1") << "the next frame loads it, then the call makes it active";
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base", "Extra1"}));
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("CallAfterDelay"), nullptr) << "the call removes itself";
}

TEST_F(SceneUtilitiesTest, UnloadSceneRemovesItInTheBackground) {
    SceneHelper::LoadScene("Base");
    SceneHelper::LoadScene("Extra1", true);
    // Two loads were requested without a frame between them, so several frames run to let both
    // finish before the unload.
    Frames(3);
    SceneHelper::UnloadScene("Extra1");
    Frames(2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base"}));
    EXPECT_EQ(engine::GameObject::Find("Extra1Root"), nullptr);
}

TEST_F(SceneUtilitiesTest, TheSceneLoaderAddsItsNamedScenesInOrderOneAFrameSkippingEmptyNames) {
    SceneManager::Register("WithLoader", [] {
        auto* loader = engine::GameObject::Create("AdditiveSceneLoader")->AddComponent<SceneLoader>();
        loader->additiveScenes = {"Extra1", "", "Extra2"};
    });
    SceneManager::LoadScene("WithLoader");
    Frames(1);
    // The first frame loads the scene that holds the loader, and this one adds Extra1. The empty
    // name costs no frame, so the next one already brings Extra2.
    Frames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"WithLoader", "Extra1"}));
    Frames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"WithLoader", "Extra1", "Extra2"}));
    EXPECT_EQ(ActiveScene(), "WithLoader");
}

TEST_F(SceneUtilitiesTest, CallAfterDelayWaitsItsGameTimeRunsOnceAndRemovesItself) {
    int calls = 0;
    CallAfterDelay::Create(0.5f, [&] { ++calls; });
    // 27 frames at 60 a second, just short of the delay; the next 6 reach 0.55 s and pass it.
    Seconds(0.45);
    EXPECT_EQ(calls, 0);
    Seconds(0.1);
    EXPECT_EQ(calls, 1);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::GameObject::Find("CallAfterDelay"), nullptr);

    // A load that replaces the scene the call was made in does not drop the call.
    CallAfterDelay::Create(0.5f, [&] { ++calls; });
    // The load replaces the scene while the call still waits, so the object that carries the call
    // has to outlive that scene.
    SceneManager::LoadScene("Base");
    Seconds(0.6);
    EXPECT_EQ(calls, 2);
}

}  // namespace
