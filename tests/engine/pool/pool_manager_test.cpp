/*
 * Drives the object pool through spawning by template or by name, reuse after a despawn,
 * preloading, bulk return, scene loads and the loss of a template. A probe component on each
 * template bumps counters owned by the fixture, so the lifecycle calls that the pool causes can be
 * counted from outside. A test builds its template first, then registers it under a name or spawns
 * from it directly, and compares counters and pool totals after each step. The pool is a
 * singleton, yet the expected totals are absolute numbers, so they rely on it starting empty with
 * each fixture's engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/pool/pool_manager.h"

using namespace engine;

namespace {

// One object is shared by all copies of a template, so the numbers are sums over the pool, not per
// instance.
struct Counts {
    int awake = 0;
    int enable = 0;
    int disable = 0;
    int destroy = 0;
};

// The test sets counts on the template alone; instances get the pointer by being copied from it.
// The hooks use it unchecked, so a probe that wakes without it would crash.
class PooledProbe : public ComponentOf<PooledProbe> {
public:
    Counts* counts = nullptr;
    // Taken inside OnEnable, because reading the position after Spawn could not tell whether the
    // instance was placed before or after it was activated.
    Vector3 positionAtEnable{0};
    bool despawnInUpdate = false;
    void Awake() override { ++counts->awake; }
    void OnEnable() override {
        ++counts->enable;
        positionAtEnable = transform().position();
    }
    void OnDisable() override { ++counts->disable; }
    void OnDestroy() override { ++counts->destroy; }
    // Hands its own object back while the engine is still running updates, so the object is
    // deactivated with this method on the call stack.
    void Update() override {
        if (despawnInUpdate) PoolManager::Instance().Despawn(gameObject());
    }
};

class PoolTest : public ::testing::Test {
protected:
    // The scale of 2 differs from the usual 1, so a test can tell a restored template scale from a
    // default one. The counts pointer is set after AddComponent returns, which works because
    // components on a template do not wake.
    GameObject* Template(const std::string& name, Counts& counts) {
        GameObject* t = GameObject::CreateTemplate(name);
        t->transform().SetLocalScale({2, 2, 2});
        t->AddComponent<PooledProbe>()->counts = &counts;
        GameObject::Create("Child", &t->transform());
        return t;
    }
    PoolManager& pool() { return PoolManager::Instance(); }

    Counts gem, shot, other;  // outlive the engine: its teardown still counts OnDestroy
    // Keep this the last member: C++ destroys members in reverse order of declaration, so the
    // engine goes while the counters still exist.
    Engine eng;
};

TEST_F(PoolTest, DespawnedInstancesAreReusedInPlaceOfNewOnes) {
    GameObject* tpl = Template("Shot", shot);
    GameObject* a = pool().Spawn(tpl, {1, 2, 3}, math::Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Shot");
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(pool().IsSpawned(a));
    EXPECT_EQ(a->GetComponent<PooledProbe>()->positionAtEnable, Vector3(1, 2, 3)) << "placed before OnEnable";
    EXPECT_NEAR(math::Angle(a->transform().rotation(), math::Euler(0, 90, 0)), 0, 1e-3f);
    EXPECT_EQ(shot.awake, 1);
    EXPECT_EQ(shot.enable, 1);

    // Spoils the scale on the instance, so that the check after the next spawn shows a real reset
    // and not a value that never changed.
    a->transform().SetLocalScale({5, 5, 5});
    pool().Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(pool().IsSpawned(a));
    EXPECT_EQ(shot.disable, 1);

    GameObject* b = pool().Spawn(tpl, {4, 5, 6}, math::Identity());
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->transform().position(), Vector3(4, 5, 6));
    EXPECT_EQ(b->transform().localScale(), Vector3(2, 2, 2)) << "scale comes back to the template's";
    // Reuse switches the same object on again: Awake stays at 1 while OnEnable goes from 1 to 2.
    EXPECT_EQ(shot.awake, 1);
    EXPECT_EQ(shot.enable, 2);

    GameObject* c = pool().Spawn(tpl, {0, 0, 0}, math::Identity());
    EXPECT_NE(c, a) << "a busy instance is never handed out twice";
    EXPECT_EQ(pool().instantiatedTotal(), 2);
}

TEST_F(PoolTest, AWarmPoolCreatesNothing) {
    GameObject* tpl = Template("FloatGem", gem);
    ASSERT_TRUE(pool().RegisterTemplate("FloatGem", tpl, 5));
    EXPECT_EQ(gem.awake, 0) << "preloaded instances wake when first spawned";
    eng.RunFrames(1);
    // The baseline is taken after a frame with the five preloaded instances in place, so any later
    // growth comes from the spawn rounds.
    const size_t objectsWarm = eng.world().objectCount();
    std::vector<GameObject*> out;
    // 50 rounds of 5 spawns give 250 enables and 250 disables, while Awake runs once for each of
    // the 5 instances.
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 5; ++i)
            out.push_back(pool().Spawn("FloatGem", {0, 0, static_cast<float>(i)}, math::Identity()));
        eng.RunFrames(1);
        for (GameObject* go : out) pool().Despawn(go);
        out.clear();
    }
    EXPECT_EQ(eng.world().objectCount(), objectsWarm);
    EXPECT_EQ(pool().instantiatedTotal(), 5);
    EXPECT_EQ(gem.awake, 5);
    EXPECT_EQ(gem.enable, 250);
    EXPECT_EQ(gem.disable, 250);
    EXPECT_EQ(gem.destroy, 0);
}

TEST_F(PoolTest, NamedSpawnsUseTheirTemplateAndUnknownNamesGiveNone) {
    GameObject* tpl = Template("FloatGem", gem);
    pool().RegisterTemplate("FloatGem", tpl, 1);
    GameObject* g = pool().Spawn("FloatGem", {0, 1, 0}, math::Identity());
    ASSERT_NE(g, nullptr);
    // The one preloaded instance is already out as g, so this spawn has to create a second, which
    // makes the total 2.
    EXPECT_NE(pool().Spawn(tpl, {0, 0, 0}, math::Identity()), g) << "name and template share one pool";
    EXPECT_EQ(pool().instantiatedTotal(), 2);

    LogCapture log;
    EXPECT_EQ(pool().Spawn("NoSuchThing", {0, 0, 0}, math::Identity()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchThing"));
    // The cast picks the overload that takes a template object.
    EXPECT_EQ(pool().Spawn(static_cast<const GameObject*>(nullptr), {0, 0, 0}, math::Identity()), nullptr);

    // A scene that brings its own template under the same name takes the name over.
    GameObject* newer = Template("FloatGem2", other);
    // A preload of 0 creates no instance yet; the spawn below makes the first one. Instances carry
    // their template's name, so the name tells which template was used.
    pool().RegisterTemplate("FloatGem", newer, 0);
    GameObject* n = pool().Spawn("FloatGem", {0, 0, 0}, math::Identity());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name(), "FloatGem2");
}

TEST_F(PoolTest, SpawnOfAComponentGivesTheInstancesComponent) {
    GameObject* tpl = Template("Shot", shot);
    const PooledProbe* probe = tpl->GetComponent<PooledProbe>();
    // Passing a component spawns the object it sits on and returns the matching component of the
    // copy, so the caller needs no second lookup.
    PooledProbe* spawned = pool().Spawn(probe, {0, 0, 0}, math::Identity());
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, probe);
    EXPECT_TRUE(pool().IsSpawned(spawned->gameObject()));
}

TEST_F(PoolTest, DespawnAllReturnsEverySpawnedInstanceOfEveryPool) {
    GameObject* gemTpl = Template("FloatGem", gem);
    GameObject* shotTpl = Template("Shot", shot);
    pool().RegisterTemplate("FloatGem", gemTpl, 2);
    std::vector<GameObject*> spawned;
    spawned.reserve(7);
    for (int i = 0; i < 3; ++i) spawned.push_back(pool().Spawn("FloatGem", {0, 0, 0}, math::Identity()));
    for (int i = 0; i < 4; ++i) spawned.push_back(pool().Spawn(shotTpl, {0, 0, 0}, math::Identity()));
    // 3 gems and 4 shots are out; returning one leaves 6. The gem pool was preloaded with 2, so
    // its third instance was created on demand.
    pool().Despawn(spawned[0]);
    EXPECT_EQ(pool().spawnedCount(), 6);

    pool().DespawnAll();
    EXPECT_EQ(pool().spawnedCount(), 0);
    for (GameObject* go : spawned) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_FALSE(pool().IsSpawned(go));
    }
    // One disable comes from the single Despawn and two from DespawnAll; the gem that was already
    // back is not disabled again.
    EXPECT_EQ(gem.disable, 3);
    EXPECT_EQ(shot.disable, 4);
    pool().Despawn(spawned[1]);  // already back: nothing happens
    EXPECT_EQ(gem.disable, 3);
    EXPECT_EQ(pool().instanceCount(), 7);
}

TEST_F(PoolTest, DespawningAStrangerDestroysItWithAWarning) {
    GameObject* stranger = GameObject::Create("Stranger");
    // The reference turns false when its object is destroyed, which a raw pointer cannot show. No
    // frame runs before the check, so the destruction has to be immediate.
    const Ref<GameObject> ref(stranger);
    LogCapture log;
    pool().Despawn(stranger);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Stranger"));
    EXPECT_FALSE(ref);
}

TEST_F(PoolTest, AnInstanceMayDespawnItselfDuringItsUpdate) {
    GameObject* tpl = Template("FloatGem", gem);
    GameObject* g = pool().Spawn(tpl, {0, 0, 0}, math::Identity());
    g->GetComponent<PooledProbe>()->despawnInUpdate = true;
    eng.RunFrames(2);
    EXPECT_FALSE(pool().IsSpawned(g));
    EXPECT_EQ(pool().Spawn(tpl, {0, 0, 0}, math::Identity()), g);
}

TEST_F(PoolTest, PooledObjectsOutliveSceneLoadsAndLostOnesAreReplaced) {
    GameObject* tpl = Template("Shot", shot);
    SceneManager::Register("Level", [] { GameObject::Create("unitsRoot"); });
    SceneManager::LoadScene("Level");
    eng.RunFrames(1);
    Transform* unitsRoot = &GameObject::Find("unitsRoot")->transform();

    GameObject* free = pool().Spawn(tpl, {0, 0, 0}, math::Identity());
    // Giving a parent takes the instance out from under the pool's own root and ties its life to
    // the scene. The position is still a world position.
    GameObject* inScene = pool().Spawn(tpl, {1, 0, 0}, math::Identity(), unitsRoot);
    GameObject* flying = pool().Spawn(tpl, {2, 0, 0}, math::Identity());
    EXPECT_EQ(inScene->transform().parent(), unitsRoot);
    EXPECT_EQ(inScene->transform().position(), Vector3(1, 0, 0));
    pool().Despawn(free);
    // Taken before the reload, since the raw inScene pointer must not be used once its scene is
    // gone.
    const Ref<GameObject> freeRef(free), inSceneRef(inScene), flyingRef(flying);

    SceneManager::LoadScene("Level");
    eng.RunFrames(1);
    EXPECT_TRUE(freeRef) << "despawned instances are kept across loads";
    EXPECT_TRUE(flyingRef) << "spawned under the pool's root they survive too";
    EXPECT_TRUE(pool().IsSpawned(flying));
    EXPECT_FALSE(inSceneRef) << "it went with its scene";

    pool().DespawnAll();  // must step over the lost one
    EXPECT_EQ(pool().spawnedCount(), 0);
    EXPECT_EQ(pool().instanceCount(), 2);
    // Two idle instances are left, so the third spawn creates one. The total counts creations and
    // does not drop with a loss: 3 + 1 = 4.
    GameObject* x = pool().Spawn(tpl, {0, 0, 0}, math::Identity());
    GameObject* y = pool().Spawn(tpl, {0, 0, 0}, math::Identity());
    GameObject* z = pool().Spawn(tpl, {0, 0, 0}, math::Identity());
    EXPECT_TRUE(x && y && z);
    EXPECT_EQ(pool().instantiatedTotal(), 4) << "one new instance replaces the lost one";
}

TEST_F(PoolTest, IdleInstancesOfADestroyedTemplateAreReleased) {
    GameObject* tpl = Template("SceneEffect", shot);
    pool().RegisterTemplate("SceneEffect", tpl, 3);
    ASSERT_NE(pool().Spawn("SceneEffect", {0, 0, 0}, math::Identity()), nullptr);
    // At this point one of the three instances is out and awake, and two are idle and have never
    // woken.
    DestroyImmediate(tpl);
    LogCapture log;
    EXPECT_EQ(pool().Spawn("SceneEffect", {0, 0, 0}, math::Identity()), nullptr);
    // Returns the instance that was still out; with its template gone it is released too instead
    // of being kept for reuse.
    pool().DespawnAll();
    eng.RunFrames(1);
    EXPECT_EQ(pool().instanceCount(), 0);
    EXPECT_EQ(shot.destroy, 1) << "only the one that had woken runs OnDestroy";
}

}  // namespace
