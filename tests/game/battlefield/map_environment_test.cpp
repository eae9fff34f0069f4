// Maps: loading the descriptions with its log lines, sections of levels, picking a map,
// and putting the section's model into the world.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/battlefield/environment_manager.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using Puzzle::EnvironmentManager;
using Puzzle::MapData;

// Exercises the environment manager from loading to removal: reading map descriptions over several
// frames, turning a level into a section and a section into a map, placing that section's model,
// and allowing one manager at a time. Managers come from MakeManager, which sets them up while
// inactive, because activation starts the loading. Loading cases then run frames until success and
// check both the map list and the captured log. Cases that need no loading blank the paths and
// fill the list by hand. Level and section size live in shared instances, so tests set them before
// relying on them.
constexpr const char* kTag = "[Map] ";

std::string Tagged(const std::string& message) { return kTag + message; }

// A manager created inactive, so a test can set it up before its loading starts.
EnvironmentManager* MakeManager(const std::function<void(EnvironmentManager&)>& setUp = {}) {
    engine::GameObject* go = engine::GameObject::Create("EnvironmentManager");
    // On an active object the loading could start with the default paths before setUp had changed
    // them.
    go->SetActive(false);
    auto* manager = go->AddComponent<EnvironmentManager>();
    // The default argument is an empty std::function, and calling one throws.
    if (setUp) setUp(*manager);
    go->SetActive(true);
    return manager;
}

bool RunUntilLoaded(engine::Engine& eng, const EnvironmentManager& manager) {
    // Gives up after 120 frames, so a stuck load makes the caller's assertion fail instead of
    // hanging the run.
    for (int i = 0; i < 120 && !manager.IsLoadSuccess; ++i) eng.RunFrames(1);
    return manager.IsLoadSuccess;
}

// Lookup cases leave the model null, since they compare only ids and names.
std::shared_ptr<MapData> Map(int id, std::string name, engine::GameObject* model = nullptr) {
    auto map = std::make_shared<MapData>();
    map->id = id;
    map->name = std::move(name);
    map->model = model;
    return map;
}

std::vector<std::string> Names(const EnvironmentManager& manager) {
    std::vector<std::string> names;
    for (const auto& map : manager.mapReference) names.push_back(map->name);
    return names;
}

// A content root of its own for the loading cases, put back afterwards.
class MapLoading : public ::testing::Test {
protected:
    // The old root is saved in the initialiser list, before the body replaces it.
    MapLoading() : previousRoot_(engine::Resources::Root()) { engine::Resources::SetRoot(dir.path()); }
    // A destructor body runs before the members are destroyed, so the root has stopped pointing at
    // the temporary directory by the time dir goes away.
    ~MapLoading() override { engine::Resources::SetRoot(previousRoot_); }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir / path).parent_path());
        WriteFile(dir / path, text);
    }

    TempDir dir;
    engine::Engine eng;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(MapLoading, LoadsEveryPathInOrderAndSkipsWhatIsMissingOrNotAMap) {
    Write("Map/Map1.json", R"({"id": 1, "battleFrameIdle": "a.png", "skyboxColor": "#102030"})");
    // Map2 is not JSON at all; Map3 is missing; Map4 is not a map description; the
    // fifth path has no digits.
    Write("Map/Map2.json", R"({"id": )");
    Write("Map/Map4.json", R"([1, 2, 3])");
    Write("Map/Map6.json", R"({"id": 6, "skyboxColor": "#FF000080"})");
    Write("Map/Extra.json", R"({"id": 9})");

    engine::LogCapture log;
    // Replaces the fifth default path, so Map5 is never asked for. The file behind the new path
    // exists and is valid, which leaves the missing digits as the only reason to skip it.
    EnvironmentManager* manager = MakeManager([](EnvironmentManager& m) { m.mapPaths[4] = "Map/Extra"; });
    EXPECT_FALSE(manager->IsLoadSuccess) << "loading is asynchronous";
    ASSERT_TRUE(RunUntilLoaded(eng, *manager));

    // The files hold no name; it comes from the last part of the path.
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Map1", "Map6"}))
        << "a path without digits is skipped without a load";
    EXPECT_EQ(manager->mapReference[0]->battleFrameIdle, "a.png");
    // Each pair of hex digits is one channel out of 255, so 0x10 is 16 / 255. With six digits
    // alpha is 1; the eight-digit colour of Map6 ends in 80, which is 128 / 255.
    EXPECT_EQ(manager->mapReference[0]->skyboxColor, engine::Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
    EXPECT_FLOAT_EQ(manager->mapReference[1]->skyboxColor.a, 128 / 255.0f);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, Tagged("Start Recruit, Time: ")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, ", Map: Map1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, Tagged("Found Map: ")));
    // Broken JSON, a missing file and JSON of the wrong shape all end in the same error line, and
    // loading carries on to Map6.
    for (const char* path : {"Map/Map2", "Map/Map3", "Map/Map4"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, Tagged("Failed to load MapData resource at path: ") + path))
            << path;
    EXPECT_FALSE(log.Contains("Map/Extra"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, ", Map Count: 2"));
    // rfind with position 0 can match only at the start, so this is a starts-with check.
    EXPECT_EQ(log.lines().back().text.rfind(Tagged("Recruited: "), 0), 0u) << "the last line reports the end";
}

TEST_F(MapLoading, RunsOncePerManager) {
    Write("Map/Map1.json", R"({"id": 1})");
    EnvironmentManager* manager = MakeManager();
    ASSERT_TRUE(RunUntilLoaded(eng, *manager));
    // Capturing begins after the first load, so a start line in this log could only come from
    // switching the object off and on.
    engine::LogCapture log;
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    eng.RunFrames(5);
    EXPECT_FALSE(log.Contains("Start Recruit"));
    EXPECT_EQ(manager->mapReference.size(), 1u);
}

TEST(MapLoadingShipped, AMapTheSceneListsIsNotLoadedAgainAndKeepsItsPlace) {
    engine::Engine eng;
    engine::LogCapture log;
    EnvironmentManager* manager =
        MakeManager([](EnvironmentManager& m) { m.mapReference.push_back(Map(3, "Scene map 3")); });
    ASSERT_TRUE(RunUntilLoaded(eng, *manager));
    // The scene's map has id 3, which matches the digits in Map/Map3, so that path is passed over.
    // The other five are appended in path order behind it.
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Scene map 3", "Map1", "Map2", "Map4", "Map5", "Map6"}));
    // The message has the tag in its own text as well, so the expected line carries it twice.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, Tagged("[Map] Already Loaded, Map: Map/Map3")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, ", Map Count: 6"));
}

TEST(MapSections, SectionIsTheLevelIndexDividedByLevelsPerSection) {
    struct Case {
        int level, perSection, section;
    };
    // The division drops the remainder: 59 / 10 is 5, 60 / 10 is 6 and 7 / 3 is 2. A section size
    // of zero or less gives section 0 instead of dividing.
    for (const Case c : {Case{0, 10, 0}, Case{9, 10, 0}, Case{10, 10, 1}, Case{59, 10, 5}, Case{60, 10, 6},
                         Case{7, 3, 2}, Case{25, 0, 0}, Case{25, -4, 0}})
        EXPECT_EQ(EnvironmentManager::SectionOf(c.level, c.perSection), c.section) << c.level << "/" << c.perSection;
}

TEST(MapSections, TheMapOfASectionRepeatsOnceAllAreUsed) {
    engine::Engine eng;
    EnvironmentManager* manager = MakeManager([](EnvironmentManager& m) {
        // With blank paths nothing is loaded, so the list holds exactly the maps added here.
        m.mapPaths.fill("");
        for (int id = 1; id <= 6; ++id) m.mapReference.push_back(Map(id, "M" + std::to_string(id)));
    });
    EXPECT_EQ(manager->GetMapData(0)->id, 1);
    EXPECT_EQ(manager->GetMapData(5)->id, 6);
    EXPECT_EQ(manager->GetMapData(6)->id, 1) << "level 61 uses the first map again";
    // The index wraps by the number of maps: 13 leaves 1 when divided by 6, which is the second
    // map.
    EXPECT_EQ(manager->GetMapData(13)->id, 2);

    Consts::GameConfig::Instance().levelsPerSection = 10;
    auto& user = Puzzle::Data::DataManager::Instance().UserData;
    // Level 55 is in section 5 and gets the sixth map; level 60 is in section 6, which wraps to
    // the first.
    for (const auto& [level, id] : {std::pair{0, 1}, {9, 1}, {10, 2}, {19, 2}, {55, 6}, {60, 1}}) {
        user.SetCurrentLevel(level);
        EXPECT_EQ(manager->GetCurrentMapData()->id, id) << level;
    }

    manager->mapReference.resize(1);
    for (int index : {0, 1, 7, -3}) EXPECT_EQ(manager->GetMapData(index)->id, 1) << "one map serves every section";
    manager->mapReference.clear();
    // An empty list gives null, so callers have to allow for it.
    EXPECT_EQ(manager->GetMapData(0), nullptr);
}

TEST(MapPlacement, TheSectionsModelIsPutIntoTheWorldOnceAndReplacedWhenTheSectionChanges) {
    engine::Engine eng;
    engine::GameObject* modelA = engine::GameObject::CreateTemplate("ModelA");
    // The child is there to show that the whole hierarchy is copied, not just the root.
    engine::GameObject::Create("Hill", &modelA->transform());
    engine::GameObject* modelB = engine::GameObject::CreateTemplate("ModelB");
    EnvironmentManager* manager = MakeManager([&](EnvironmentManager& m) {
        m.mapPaths.fill("");
        m.mapReference = {Map(1, "A", modelA), Map(2, "B", modelB)};
    });
    Consts::GameConfig::Instance().levelsPerSection = 10;
    auto& user = Puzzle::Data::DataManager::Instance().UserData;
    engine::Transform& world = manager->transform();

    user.SetCurrentLevel(9);
    // -1 means that no section has been placed yet.
    EXPECT_EQ(manager->currentMap(), -1);
    manager->CheckEnvironment();
    ASSERT_EQ(world.childCount(), 1);
    // A Ref turns false once its object is destroyed, which lets the check further down detect the
    // removal; a raw pointer would dangle.
    const engine::Ref<engine::GameObject> first = world.GetChild(0)->gameObject();
    EXPECT_EQ(first->name(), "ModelA(Clone)");
    EXPECT_EQ(first->transform().childCount(), 1);
    manager->CheckEnvironment();
    ASSERT_EQ(world.childCount(), 1);
    EXPECT_EQ(world.GetChild(0)->gameObject(), first.get()) << "same section: the model is not made again";

    user.SetCurrentLevel(10);
    // Level 10 is the first of section 1. No frame runs before the checks, so a removal put off to
    // the end of the frame would leave two children.
    manager->CheckEnvironment();
    EXPECT_FALSE(first) << "the old model goes at once";
    ASSERT_EQ(world.childCount(), 1);
    EXPECT_EQ(world.GetChild(0)->gameObject()->name(), "ModelB(Clone)");
    EXPECT_EQ(manager->currentMap(), 1);

    user.SetCurrentLevel(20);
    manager->CheckEnvironment();
    ASSERT_EQ(world.childCount(), 1);
    EXPECT_EQ(world.GetChild(0)->gameObject()->name(), "ModelA(Clone)");
    // currentMap holds the section, not the wrapped map index: level 20 is section 2, which with
    // two maps uses the first model again.
    EXPECT_EQ(manager->currentMap(), 2);
}

TEST(MapPlacement, TheManagerSurvivesSceneChangesAndStaysTheOnlyOne) {
    engine::Engine eng;
    EnvironmentManager* first = MakeManager([](EnvironmentManager& m) { m.mapPaths.fill(""); });
    EXPECT_EQ(EnvironmentManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->sceneHandle(), engine::SceneManager::kDontDestroyOnLoadHandle);
    // The second manager still exists when MakeManager returns and is gone a frame later, so it is
    // held through a Ref.
    const engine::Ref<engine::GameObject> second = MakeManager()->gameObject();
    eng.RunFrames(1);
    EXPECT_FALSE(second) << "a second manager removes itself";
    EXPECT_EQ(EnvironmentManager::Instance(), first);
    engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(EnvironmentManager::Instance(), nullptr);
}

TEST(MapDescription, ReadsTheAssetAndRefusesWhatIsNotAMap) {
    const auto ok = MapData::FromJson(nlohmann::json::parse(R"({"id": 4, "icon": "i.png",
        "battleFrameIdle": "a.png", "battleFrameSelected": "b.png", "skyboxColor": "#00ff7f"})"),
                                      "Map/Map4");
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok.value()->name, "Map4");
    EXPECT_EQ(ok.value()->battleFrameSelected, "b.png");
    // Lowercase hex digits are accepted too: 7f is 127.
    EXPECT_EQ(ok.value()->skyboxColor, engine::Color(0, 1, 127 / 255.0f, 1));
    // Each text is valid JSON, so parse succeeds and the refusal comes from FromJson. In turn they
    // are not an object, lack the id, give it as a string or a fraction, give a number as the
    // icon, name a colour in words, and use five hex digits.
    for (const char* text : {R"("Map")", R"({})", R"({"id": "4"})", R"({"id": 4.5})", R"({"id": 4, "icon": 3})",
                             R"({"id": 4, "skyboxColor": "blue"})", R"({"id": 4, "skyboxColor": "#12345"})"})
        EXPECT_FALSE(MapData::FromJson(nlohmann::json::parse(text), "Map/Map4")) << text;
}

}  // namespace
}  // namespace kestrel::test
