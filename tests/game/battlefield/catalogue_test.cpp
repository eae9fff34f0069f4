// The unit catalogue: loading one template at a time with its log lines, look-ups,
// merge rules, and the content it loads (templates and stat records).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "game/battlefield/fracture_break_eff.h"
#include "game/battlefield/unit_manager.h"
#include "game/scenes/unit_templates.h"
#include "tests/game/battlefield/unit_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using Puzzle::UnitManager;

// Every captured catalogue line starts with this prefix. The opening and closing messages carry a
// "[Unit]" of their own as well, so the tag appears twice in those two. Its length, 7 characters,
// also serves as an offset when a path is cut out of a line.
constexpr const char* kTag = "[Unit] ";

// The tests run the real loader and then judge it in two ways: by the lists and look-ups of the
// manager, and by the text it logged on the way. Tests of merge rules, stats and templates skip
// the manager and load or build only what they need.
class CatalogueTest : public BattlefieldTest {
protected:
    // Loading advances only while frames run, so this builds the manager and drives frames until
    // it reports success or the bound of 600 is used up. The manager is returned in either case; a
    // test that depends on a finished load has to assert IsLoadSuccess itself.
    UnitManager* LoadCatalogue() {
        UnitManager* manager = Scenes::BuildUnitManager();
        FramesUntil([&] { return manager->IsLoadSuccess(); }, 600);
        return manager;
    }
    // Copies the texts in logging order, dropping the rest of each entry. Because it is a copy,
    // clearing the log later leaves the result intact.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) out.push_back(line.text);
        return out;
    }
};

TEST_F(CatalogueTest, LoadsEveryTemplateOneAtATimeInLevelOrderWithItsLogLines) {
    UnitManager* manager = Scenes::BuildUnitManager();
    EXPECT_EQ(UnitManager::Instance(), manager);
    EXPECT_FALSE(manager->IsLoadSuccess());
    // With 22 templates and at most one per frame, three frames cannot be enough. A loader that
    // did all its work at once would fail the next check.
    Frames(3);
    EXPECT_FALSE(manager->IsLoadSuccess()) << "asynchronous: a template per frame at most";
    FramesUntil([&] { return manager->IsLoadSuccess(); }, 600);
    ASSERT_TRUE(manager->IsLoadSuccess());
    ASSERT_EQ(manager->MeleeList.size(), 11u);
    ASSERT_EQ(manager->RangerList.size(), 11u);
    // Levels count from 0 and names from 1: level 0 is "Melee 1" and level 10 is "Melee 11". With
    // nothing skipped, list position and level coincide.
    for (int level = 0; level < 11; ++level) {
        const Unit* melee = manager->MeleeList[static_cast<size_t>(level)].get();
        const Unit* ranger = manager->RangerList[static_cast<size_t>(level)].get();
        EXPECT_EQ(melee->level, level);
        EXPECT_EQ(melee->race, Race::Melee);
        EXPECT_EQ(melee->unitName, "Melee " + std::to_string(level + 1));
        EXPECT_EQ(ranger->level, level);
        EXPECT_EQ(ranger->race, Race::Ranger);
        EXPECT_EQ(ranger->unitName, "Ranger " + std::to_string(level + 1));
    }

    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with". The elapsed time that follows differs from run to run and is left out of the
    // comparison.
    EXPECT_EQ(lines.front().rfind(std::string(kTag) + "[Unit] Start Recruit, Time: ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind(std::string(kTag) + "[Unit] Recruited: 11 Melee, 11 Ranger, Time: ", 0), 0u)
        << lines.back();
    // Entry 0 is the start message; the half-open range takes entries 1 to 4, the complete trace
    // of one successful template: request, completion, object found, Unit found.
    const std::vector<std::string> first(lines.begin() + 1, lines.begin() + 5);
    const std::vector<std::string> expected = {
        std::string(kTag) + "LoadUnitAsync: Units/Melee 1", std::string(kTag) + "LoadDone: Units/Melee 1",
        std::string(kTag) + "Found: Units/Melee 1", std::string(kTag) + "Found Unit: Melee 1"};
    EXPECT_EQ(first, expected);
    // One at a time: every request is done before the next one starts; Melee before Ranger.
    std::string open;
    // While the lines are replayed, open holds the path still being loaded and is empty between
    // loads, and requests counts the loads started so far.
    int requests = 0;
    for (const std::string& line : lines) {
        if (line.rfind(std::string(kTag) + "LoadUnitAsync: ", 0) == 0) {
            // A path still held here means the previous load had not reported completion, so two
            // loads would overlap.
            EXPECT_TRUE(open.empty()) << line;
            // "LoadUnitAsync: " has 15 characters, so the path begins at 7 + 15 = 22. "LoadDone: "
            // has 10, which puts it at 17 in the branch below.
            open = line.substr(std::string(kTag).size() + 15);
            ++requests;
            // Requests 1 to 11 are Melee; from there the number restarts, so request 12 must be
            // "Units/Ranger 1" and request 22 "Units/Ranger 11".
            if (requests <= 11) EXPECT_EQ(open, "Units/Melee " + std::to_string(requests));
            else EXPECT_EQ(open, "Units/Ranger " + std::to_string(requests - 11));
        } else if (line.rfind(std::string(kTag) + "LoadDone: ", 0) == 0) {
            EXPECT_EQ(line.substr(std::string(kTag).size() + 10), open);
            open.clear();
        }
    }
    // Without this total the loop would also pass on a log that holds no request lines at all.
    EXPECT_EQ(requests, 22);

    // The loading routine never runs twice.
    log.Clear();
    // Starts the routine a second time by hand on a manager that has finished. A silent log and a
    // list still at 11 show that it stopped before requesting or appending anything; a real second
    // pass would double the list.
    manager->StartCoroutine(manager->LoadUnits());
    Frames(60);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(manager->MeleeList.size(), 11u);
}

// Works on a temporary copy of the content, so files can be removed and replaced without touching
// the shipped ones. One Melee file is missing and one Ranger file holds something else, which
// leaves 10 of each.
TEST_F(CatalogueTest, AMissingOrForeignResourceIsLoggedAndSkippedAndLoadingStillCompletes) {
    TempDir dir;
    // The resource root is shared static state, so the old value is kept here to be put back after
    // the load.
    const std::filesystem::path source = engine::Resources::Root();
    std::filesystem::create_directories(dir / "Units");
    std::filesystem::create_directories(dir / "Effects");
    // The effects are copied too, since the arrow that replaces a Ranger below is taken from this
    // copy.
    for (const auto& entry : std::filesystem::directory_iterator(source / "Effects"))
        std::filesystem::copy_file(entry.path(), dir.path() / "Effects" / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(source / "Units"))
        std::filesystem::copy_file(entry.path(), dir.path() / "Units" / entry.path().filename());
    // File "Melee 3" is level 2, the level whose look-up must fail below.
    std::filesystem::remove(dir / "Units/Melee 3.json");
    // A shot where a unit should be: loads, but is no unit.
    std::filesystem::copy_file(dir / "Effects/Arrow.json", dir / "Units/Ranger 2.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The root has to change before the manager is built, because the load reads its files from
    // there.
    engine::Resources::SetRoot(dir.path());
    UnitManager* manager = LoadCatalogue();
    // Restored before the first assertion: a failing ASSERT leaves the test at once, and later
    // tests would then read from the temporary directory.
    engine::Resources::SetRoot(source);

    ASSERT_TRUE(manager->IsLoadSuccess());
    // Both kinds of failure give the same message: a path with no file, and a file that loads but
    // has no Unit on it.
    EXPECT_TRUE(log.Contains(std::string(kTag) + "Failed to load unit resource at path: Units/Melee 3"));
    EXPECT_TRUE(log.Contains(std::string(kTag) + "Failed to load unit resource at path: Units/Ranger 2"));
    EXPECT_TRUE(log.Contains("Recruited: 10 Melee, 10 Ranger"));
    // A gap shifts list positions; look-ups match fields, not positions.
    EXPECT_EQ(manager->MeleeList[2]->level, 3);
    // Position 2 is occupied, by level 3, yet asking for level 2 gives null. Indexing the list by
    // level would have returned the wrong unit here.
    EXPECT_EQ(manager->GetUnit(2, Race::Melee), nullptr);
    ASSERT_NE(manager->GetUnit(3, Race::Melee), nullptr);
    EXPECT_EQ(manager->GetUnit(3, Race::Melee)->level, 3);
}

TEST_F(CatalogueTest, LookUpsAnswerOnlyForTheLevelsAndRacesTheCatalogueHolds) {
    UnitManager* manager = LoadCatalogue();
    // The two flags say whether GetUnit and GetUnitStat are expected to find something; a miss is
    // a null pointer.
    struct Case {
        int level;
        Race race;
        bool unit;
        bool stat;
    };
    // Levels 0 and 10 are the two ends of the range, 11 and -1 the first values outside it. The
    // last two rows pair a valid level with a race that has no list, one of them a number forced
    // into the enum by a cast.
    const Case cases[] = {{0, Race::Melee, true, true},    {10, Race::Ranger, true, true},
                          {11, Race::Melee, false, false}, {-1, Race::Ranger, false, false},
                          {0, Race::Boss, false, false},   {5, static_cast<Race>(7), false, false}};
    for (const Case& c : cases) {
        const Unit* unit = manager->GetUnit(c.level, c.race);
        EXPECT_EQ(unit != nullptr, c.unit) << c.level << " " << static_cast<int>(c.race);
        if (unit) {
            EXPECT_EQ(unit->level, c.level);
            EXPECT_EQ(unit->race, c.race);
        }
        EXPECT_EQ(manager->GetUnitStat(c.level, c.race) != nullptr, c.stat) << c.level;
    }
    ASSERT_EQ(manager->RangerStat.size(), 11u);
    // Comparing addresses shows that the look-up hands out a pointer into the manager's own list,
    // with the level as index, and not a copy.
    EXPECT_EQ(manager->GetUnitStat(10, Race::Ranger), &manager->RangerStat[10]);
}

TEST_F(CatalogueTest, OnlyEqualLevelsUpToNineOfTheSamePlayerRaceMerge) {
    struct Case {
        int level1;
        Race race1;
        int level2;
        Race race2;
        bool merge;
    };
    // Two units of level 9 merge into level 10, the top one, so a pair of level 10 has nothing to
    // become and is refused although it is equal. Each other refused row breaks a single
    // condition: race, level, a race that is not a player's, or a negative level.
    const Case cases[] = {
        {0, Race::Melee, 0, Race::Melee, true},   {9, Race::Melee, 9, Race::Melee, true},
        {9, Race::Ranger, 9, Race::Ranger, true}, {10, Race::Melee, 10, Race::Melee, false},
        {3, Race::Ranger, 3, Race::Melee, false}, {2, Race::Melee, 3, Race::Melee, false},
        {1, Race::Boss, 1, Race::Boss, false},    {-1, Race::Melee, -1, Race::Melee, false},
    };
    // CanMerge is static, so no catalogue is loaded. Two bare units are enough, and every row
    // overwrites both fields on both of them.
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    Unit* u1 = a->AddComponent<Unit>();
    Unit* u2 = b->AddComponent<Unit>();
    for (const Case& c : cases) {
        u1->level = c.level1;
        u1->race = c.race1;
        u2->level = c.level2;
        u2->race = c.race2;
        EXPECT_EQ(UnitManager::CanMerge(u1, u2), c.merge) << c.level1 << "/" << c.level2;
    }
    EXPECT_FALSE(UnitManager::CanMerge(u1, nullptr));
}

TEST_F(CatalogueTest, StatsMakeMergingWorthItMeleeSturdierRangersDeadlier) {
    const auto melee = Puzzle::Data::UnitStat::LoadList("Units/MeleeStat");
    const auto ranger = Puzzle::Data::UnitStat::LoadList("Units/RangerStat");
    // The loops below index both lists up to 10, so a wrong size has to end the test here.
    ASSERT_EQ(melee.size(), 11u);
    ASSERT_EQ(ranger.size(), 11u);
    // Shots per attack cycle: three orbs at once on the last Ranger.
    auto dps = [](const UnitStat& s, int shots) { return static_cast<double>(s.damage) * s.attackRate * shots; };
    for (size_t n = 0; n < 11; ++n) {
        // Index 10 is Ranger 11. Rangers 9 and 10 also carry three shoot positions, as the
        // template test shows, but are counted with one shot here.
        const int rangerShots = n == 10 ? 3 : 1;
        EXPECT_GT(melee[n].health, ranger[n].health) << n;
        EXPECT_GT(dps(ranger[n], rangerShots), dps(melee[n], 1)) << n;
        // Level 0 has no level below it to be compared with.
        if (n == 0) continue;
        // Two units focus their fire on one, so a merged unit must bring more than four
        // times their health × damage rate to be clearly stronger than the pair.
        for (const auto* list : {&melee, &ranger}) {
            // The loop walks over pointers to the lists so that the shot count can be chosen by
            // asking whether the current list is the Ranger one.
            const UnitStat& lo = (*list)[n - 1];
            const UnitStat& hi = (*list)[n];
            const int loShots = list == &ranger && n - 1 == 10 ? 3 : 1;
            const int hiShots = list == &ranger && n == 10 ? 3 : 1;
            // Worked example: a unit with health 10 and rate 5 has a product of 50. A pair has 20
            // × 10 = 200, and the merged unit must exceed 4.2 × 50 = 210, a margin of five percent
            // over the pair.
            EXPECT_GT(hi.health * dps(hi, hiShots), 4.2 * lo.health * dps(lo, loShots)) << "level " << n;
        }
    }
}

TEST_F(CatalogueTest, TemplatesCarryTheirLookColliderAnimatorAndWeapons) {
    // A negative answer means the name is not registered as a layer; the unit's own layer number
    // is expected then.
    const int unitLayer =
        engine::LayerMask::NameToLayer("Unit") >= 0 ? engine::LayerMask::NameToLayer("Unit") : Unit::UnitLayer();
    for (int n = 1; n <= 11; ++n) {
        for (const char* race : {"Melee", "Ranger"}) {
            const std::string path = std::string("Units/") + race + " " + std::to_string(n);
            engine::GameObject* tpl = engine::TemplateRegistry::Load(path);
            ASSERT_NE(tpl, nullptr) << path;
            // The same pointer comes back, so a template is shared: a change made to it would show
            // in every later user. Tests that need a unit to alter should instantiate one.
            EXPECT_EQ(engine::TemplateRegistry::Load(path), tpl) << "built once";
            const Unit* unit = tpl->GetComponent<Unit>();
            ASSERT_NE(unit, nullptr);
            // Each level adds five percent: "Melee 1" has scale 1 and "Melee 11" 1.5.
            EXPECT_NEAR(tpl->transform().localScale().x, 1 + 0.05f * static_cast<float>(n - 1), 1e-5f);
            EXPECT_EQ(tpl->layer(), unitLayer);
            auto* box = tpl->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            ASSERT_NE(unit->animator.get(), nullptr);
            // FindState answers with an index, so a negative number means the controller lacks
            // that state.
            for (const char* state : {"Idle", "Moving", "Attacking", "PickedUp", "Dying", "Winning"})
                EXPECT_GE(unit->animator->controller()->FindState(state), 0) << state;
            ASSERT_NE(unit->AI.get(), nullptr);
            EXPECT_FALSE(unit->AI->enabled()) << "off until the battle starts";
            EXPECT_NE(unit->shootPosition.get(), nullptr);
            EXPECT_NE(tpl->transform().Find("HealthBarAnchor"), nullptr);
            // race is a plain character pointer; without the conversion the comparison would be
            // between addresses and not texts.
            if (std::string(race) == "Melee") {
                EXPECT_GT(box->size().x, 0.8f) << "broad";
                EXPECT_TRUE(unit->hasAttackFx);
                EXPECT_NE(unit->attackFx.get(), nullptr);
                // From Melee 6 on, a unit breaks apart instead of playing its death animation. The
                // flag and the fragments object have to appear at the same level, because the flag
                // selects the effect that needs the object.
                EXPECT_EQ(unit->customDie, n >= 6);
                EXPECT_EQ(unit->fragments.get() != nullptr, n >= 6);
            } else {
                EXPECT_LT(box->size().x, 0.6f) << "slim";
                ASSERT_NE(unit->projectile.get(), nullptr);
                EXPECT_TRUE(unit->projectile->CompareTag("Projectile"));
                // Rangers 1 to 6 hold a bow and 7 to 11 a staff. The slash makes Find descend from
                // Model to its child.
                EXPECT_NE(tpl->transform().Find(n >= 7 ? "Model/Staff" : "Model/BowGrip"), nullptr);
                // Below Ranger 9 the list is empty and the single shootPosition checked above is
                // what the unit has.
                EXPECT_EQ(unit->shootPositions.size(), n >= 9 ? 3u : 0u);
            }
        }
    }
    // Ornaments grow with the level.
    auto parts = [](const char* path) {
        // Nothing is checked for null here, so it may be used only on paths that are known to
        // load, as the loop above has established for these.
        return engine::TemplateRegistry::Load(path)->transform().Find("Model")->childCount();
    };
    EXPECT_LT(parts("Units/Melee 1"), parts("Units/Melee 6"));
    EXPECT_LT(parts("Units/Melee 6"), parts("Units/Melee 11"));
    EXPECT_LT(parts("Units/Ranger 1"), parts("Units/Ranger 11"));
}

TEST_F(CatalogueTest, UnknownBuildersAndMissingAssetsGiveNoTemplate) {
    EXPECT_EQ(engine::TemplateRegistry::Load("Units/Melee 99"), nullptr);
    // Build takes the description directly, so a bad builder name or level can be tried without a
    // file on disk.
    EXPECT_EQ(engine::TemplateRegistry::Build({{"builder", "Dragon"}}, "x"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown builder 'Dragon'"));
    // The builder name is valid this time; the level alone is refused, one past the eleven
    // templates that exist.
    EXPECT_EQ(engine::TemplateRegistry::Build({{"builder", "Melee"}, {"level", 12}}, "y"), nullptr);
    // A failed load still finishes: isDone turns true after a frame while asset stays empty.
    // Callers have to test the asset, since waiting for isDone alone proves nothing.
    auto request = engine::TemplateRegistry::LoadAsync("Units/Nothing");
    EXPECT_FALSE(request->isDone);
    Frames(1);
    EXPECT_TRUE(request->isDone);
    EXPECT_FALSE(request->asset);
}

// Follows the effect along its time line by frame counts, at 60 frames per second. Counted from
// the hit, the model is swapped for its pieces between frames 11 and 13, the bodies are gone by
// frame 103 and the whole object is hidden by frame 173.
TEST_F(CatalogueTest, ABrokenModelFliesApartThenSettlesSinksAndDisappearsOnUnscaledTime) {
    // Melee 6 is the lowest level that has fragments.
    Unit* unit = Spawn("Units/Melee 6", Team::Player, {0, 0, 0}, Stat(10, 1));
    Frames(1);
    ASSERT_TRUE(unit->customDie);
    Components::FractureBreakEff* fragments = unit->fragments.get();
    ASSERT_NE(fragments, nullptr);
    EXPECT_FALSE(fragments->gameObject()->activeSelf());
    // Half speed tells the clocks apart. After 13 frames 0.22 s of unscaled time have passed but
    // only 0.11 s of scaled time, so an effect on scaled time would miss the checks below.
    engine::Time::SetTimeScale(0.5f);
    Unit* killer = Melee(Team::Enemy, {0, 0, 3}, Stat(10, 100));
    // Dealing the hit directly fixes the moment from which the frames are counted, with no attack
    // to wait for.
    unit->TakeDamage(killer);
    EXPECT_FALSE(unit->animator->GetBool(Unit::Die)) << "no death animation when breaking apart";
    Frames(11);  // 0.18 s
    EXPECT_TRUE(unit->baseModel->activeSelf());
    // 13 frames, about 0.22 s: the model is hidden and the pieces shown in its place.
    Frames(2);
    EXPECT_FALSE(unit->baseModel->activeSelf());
    EXPECT_TRUE(fragments->gameObject()->activeSelf());
    // One body per child, so no part of the broken model is left hanging in the air.
    ASSERT_EQ(fragments->pieces().size(), static_cast<size_t>(fragments->transform().childCount()));
    for (const auto& body : fragments->pieces()) {
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(body->mass(), 0.5f);
        EXPECT_EQ(body->gameObject()->layer(), 0) << "debris stays out of the units' queries";
    }
    const engine::Vector3 start = fragments->transform().GetChild(0)->position();
    Frames(10);
    EXPECT_NE(fragments->transform().GetChild(0)->position(), start) << "pieces fly";
    Frames(80);  // past 1.5 s unscaled
    EXPECT_TRUE(fragments->pieces().empty());
    // Only the bodies are removed; the pieces themselves remain as children. Free of physics, they
    // can sink together with their parent.
    EXPECT_EQ(fragments->transform().GetChild(0)->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    Frames(70);
    EXPECT_FALSE(fragments->gameObject()->activeSelf());
    // The unit was spawned at height 0, so one unit down is -1. The position can still be read
    // after the object has been switched off.
    EXPECT_NEAR(fragments->transform().position().y, -1, 1e-4f) << "sunk by one unit from where it stood";
    engine::Time::SetTimeScale(1);

    // An effect object without pieces does nothing.
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<Components::FractureBreakEff>();
    empty->RunEff();
    EXPECT_TRUE(empty->pieces().empty());
}

}  // namespace
}  // namespace kestrel::test
