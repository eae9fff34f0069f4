/*
 * Pins down when the engine calls components and what happens to objects as they are activated,
 * destroyed and copied. Probe components append their tag and the callback's name to a list owned
 * by the fixture, and tests compare that list with the exact expected order. Creation and
 * activation act at once, Start and the updates come with frames, and Destroy finishes at the end
 * of a frame. Further tests cover references, lookups, Instantiate, passes that skip idle
 * components, and transform maths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// Points at the running fixture's list, so that probes created by the engine can reach it. It is
// null outside LifecycleTest.
std::vector<std::string>* g_calls = nullptr;

// Overrides the lifecycle callbacks just to record them. The tag tells several probes apart; since
// it can only be set after AddComponent, an active object's Awake and OnEnable are recorded under
// the default "p".
class Probe : public ComponentOf<Probe> {
public:
    std::string tag = "p";
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* what) {
        // The fixture's destructor clears the pointer before its members go, so callbacks made
        // while the engine is torn down are dropped.
        if (g_calls) g_calls->push_back(tag + ":" + what);
    }
};

// Overrides no callbacks, for tests that only need some component to find, refer to or update
// around.
class Plain : public ComponentOf<Plain> {};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_calls = &calls; }
    ~LifecycleTest() override { g_calls = nullptr; }
    // Declared before the engine and therefore destroyed after it.
    std::vector<std::string> calls;
    Engine eng;
};

TEST_F(LifecycleTest, CallsRunInTheEngineOrder) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Probe>();
    // Both calls happen inside AddComponent, while Start waits for the next frame and then runs
    // once, ahead of the first Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    eng.RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate",
                                               "p:Update", "p:LateUpdate"}));
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(calls.empty()) << "teardown waits for the end of the frame";
    eng.RunFrames(1);
    // The frame that removes the object gives it no further Update, only the two teardown calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Probe>();
    eng.RunFrames(1);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    eng.RunFrames(1);
    // Awake runs once however often the object is toggled. Start was still due when the object was
    // switched off, so it comes with the first frame that finds it active.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnEnable", "p:Start",
                                               "p:Update", "p:LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledComponentsSkipUpdate) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", &parent->transform());
    auto* probe = child->AddComponent<Probe>();
    eng.RunFrames(1);
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched. It is inactive only through its parent, which is why
    // switching the parent back on is enough to revive it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDisable"}));
    parent->SetActive(true);
    probe->SetEnabled(false);
    calls.clear();
    eng.RunFrames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    std::string seenAtAwake;
    struct Reader : ComponentOf<Reader> {
        std::string value;
        std::string* out = nullptr;
        void Awake() override { *out = value; }
    };
    {
        // Holds Awake back until the scope ends at the closing brace. Without it AddComponent
        // would call Awake at once, while out is still null, and the write through it would crash.
        BuildScope scope;
        auto* go = GameObject::Create("Built");
        auto* r = go->AddComponent<Reader>();
        r->out = &seenAtAwake;
        r->value = "set by the builder";
    }
    EXPECT_EQ(seenAtAwake, "set by the builder");
}

TEST_F(LifecycleTest, RefReadsNoneOnceDestroyedEvenAfterSlotReuse) {
    auto* go = GameObject::Create("A");
    auto* plain = go->AddComponent<Plain>();
    Ref<GameObject> ref(go);
    Ref<Plain> cref(plain);
    Ref<Transform> tref(&go->transform());
    Destroy(go);
    // References read as none right after Destroy, although the objects are only removed at the
    // end of the frame.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(tref);
    eng.RunFrames(1);
    // New objects may take over the freed slots. The old references must stay empty and not start
    // pointing at these.
    for (int i = 0; i < 10; ++i) GameObject::Create("reuse")->AddComponent<Plain>();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingChildrenWhileIteratingIsSafe) {
    auto* parent = GameObject::Create("Parent");
    for (int i = 0; i < 5; ++i) GameObject::Create("C" + std::to_string(i), &parent->transform());
    // The loop walks the parent's child list while destroying its entries. That works only because
    // Destroy leaves the list alone until the frame ends, which the count of 5 confirms.
    for (Transform* t : parent->transform().children()) Destroy(t->gameObject());
    EXPECT_EQ(parent->transform().childCount(), 5) << "removal waits for the end of the frame";
    eng.RunFrames(1);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(LifecycleTest, DestroyParentTakesTheSubtree) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Probe>()->tag = "child";
    Ref<GameObject> childRef(child);
    Destroy(parent);
    EXPECT_FALSE(childRef);
    eng.RunFrames(1);
    // Destroying the parent tears down the child's components as well, and the object count of 0
    // shows that both objects are gone.
    EXPECT_EQ(calls.back(), "child:OnDestroy");
    EXPECT_EQ(eng.world().objectCount(), 0u);
}

TEST_F(LifecycleTest, FindByNamePathTagAndType) {
    auto* root = GameObject::Create("Canvas");
    auto* panel = GameObject::Create("Panel", &root->transform());
    auto* button = GameObject::Create("fightButton", &panel->transform());
    button->SetTag("Player");
    button->AddComponent<Plain>();
    EXPECT_EQ(GameObject::Find("fightButton"), button);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/fightButton"), button);
    EXPECT_EQ(root->transform().Find("Panel/fightButton"), &button->transform());
    EXPECT_EQ(GameObject::FindWithTag("Player"), button);
    EXPECT_EQ(FindObjectOfType<Plain>(), button->GetComponent<Plain>());
    // Only the panel is switched off, yet the button below it drops out of the global lookups,
    // since they go by the state in the hierarchy. Passing true to FindObjectOfType includes
    // inactive objects.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("fightButton"), nullptr);
    EXPECT_EQ(FindObjectOfType<Plain>(), nullptr);
    EXPECT_NE(FindObjectOfType<Plain>(true), nullptr);
    EXPECT_NE(root->transform().Find("Panel/fightButton"), nullptr) << "transform search includes inactive";
}

struct Holder : ComponentOf<Holder> {
    Ref<Transform> inner;
    Ref<GameObject> outside;
    int value = 0;
    // Called for a copy so that its references can be redirected. The map changes those that point
    // into the copied tree and leaves others as they are, so both fields can be passed without
    // checking first.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(inner);
        map.Remap(outside);
    }
};

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    auto* other = GameObject::Create("Other");
    auto* tpl = GameObject::CreateTemplate("Unit");
    auto* muzzle = GameObject::Create("Muzzle", &tpl->transform());
    muzzle->transform().SetLocalPosition({0, 1, 2});
    auto* h = tpl->AddComponent<Holder>();
    h->inner = &muzzle->transform();
    h->outside = other;
    h->value = 7;
    auto* probe = muzzle->AddComponent<Probe>();
    probe->tag = "muzzle";
    eng.RunFrames(1);
    EXPECT_TRUE(calls.empty()) << "templates receive no lifecycle calls";
    EXPECT_FALSE(tpl->activeInHierarchy());

    // The copy's root goes to (5, 0, 0) without rotation, so the muzzle at local (0, 1, 2) ends up
    // at (5, 1, 2). The x and z checks below rest on this.
    GameObject* copy = Instantiate(tpl, Vector3(5, 0, 0), math::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Unit(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 7);
    ASSERT_TRUE(ch->inner);
    EXPECT_NE(ch->inner.get(), &muzzle->transform());
    // Not merely a different transform: it is the muzzle hanging below the copy's own root.
    EXPECT_EQ(ch->inner->gameObject()->transform().parent(), &copy->transform());
    EXPECT_EQ(ch->outside.get(), other) << "references outside the tree stay";
    EXPECT_FLOAT_EQ(ch->inner->position().x, 5);
    EXPECT_FLOAT_EQ(ch->inner->position().z, 2);
    // The copied probe already records as "muzzle" in Awake, so field values are in place before
    // the copy's first callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"muzzle:Awake", "muzzle:OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsThatDoNotOverrideUpdateAreSkipped) {
    struct Counter : ComponentOf<Counter> {
        int n = 0;
        void Update() override { ++n; }
    };
    auto* go = GameObject::Create("A");
    auto* c = go->AddComponent<Counter>();
    go->AddComponent<Plain>();
    eng.RunFrames(3);
    // One Update for each frame, undisturbed by a component without one on the same object.
    EXPECT_EQ(c->n, 3);
}

// The frame passes skip components they once found idle (disabled, inactive, not yet
// started) without looking at them again until they are due: every way back must be seen,
// within the same pass when it happens earlier in it.
TEST_F(LifecycleTest, ComponentsFoundIdleRunAgainAsSoonAsTheyAreDue) {
    // Lets a test change other components in the middle of the Update pass. It is created first
    // and so updates ahead of the probes, whose turn in that pass is still to come.
    struct Hook : ComponentOf<Hook> {
        std::function<void()> onUpdate;
        void Update() override {
            if (onUpdate) onUpdate();
        }
    };
    auto* hook = GameObject::Create("Hook")->AddComponent<Hook>();
    auto make = [](const char* tag, GameObject* go) {
        auto* p = go->AddComponent<Probe>();
        p->tag = tag;
        return p;
    };
    Probe* b = make("b", GameObject::Create("B"));
    Probe* c = make("c", GameObject::Create("C"));
    GameObject* late = GameObject::Create("D");
    late->SetActive(false);
    // Added to an inactive object, so its Awake is still pending and will be recorded under "d".
    make("d", late);
    // Gets Start over with for b and c, so it does not appear in the sequences below.
    eng.RunFrames(1);
    b->SetEnabled(false);
    c->gameObject()->SetActive(false);
    eng.RunFrames(2);  // the passes find b, c and d idle
    calls.clear();

    hook->onUpdate = [&] {
        b->SetEnabled(true);
        c->gameObject()->SetActive(true);
        late->SetActive(true);
    };
    eng.RunFrames(1);
    // The enabling calls run at once, inside the hook's Update. d has not started yet, and the
    // point for Start in this frame has passed, so it gets neither Update nor LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:OnEnable", "c:OnEnable", "d:Awake", "d:OnEnable", "b:Update",
                                               "c:Update", "b:LateUpdate", "c:LateUpdate"}))
        << "enabled earlier in the pass: updated in it; d starts on the next frame";
    calls.clear();
    hook->onUpdate = [&] { b->SetEnabled(false); };
    eng.RunFrames(1);
    // d starts before the hook updates. b is disabled before its own turn and so gets no Update in
    // this frame, nor a LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"d:Start", "b:OnDisable", "c:Update", "d:Update", "c:LateUpdate",
                                               "d:LateUpdate"}));
    calls.clear();
    hook->onUpdate = [&] {
        Destroy(c->gameObject());
        b->SetEnabled(true);
    };
    eng.RunFrames(1);
    // c is destroyed before its turn, so it is skipped in both passes and torn down after them. b
    // comes back in the same pass and keeps its old place ahead of d.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:OnEnable", "b:Update", "d:Update", "b:LateUpdate", "d:LateUpdate",
                                               "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    struct Pausable : ComponentOf<Pausable> {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* a = GameObject::Create("A")->AddComponent<Pausable>();
    auto* b = GameObject::Create("B")->AddComponent<Pausable>();
    // Inactive objects are not told about the pause, so b records neither of the two calls.
    b->gameObject()->SetActive(false);
    eng.SendApplicationPause(true);
    eng.SendApplicationPause(false);
    EXPECT_EQ(a->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(b->seen.empty());
}

TEST(TransformTest, WorldAndLocalPoseFollowTheHierarchy) {
    Engine eng;
    auto* parent = GameObject::Create("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("C", &parent->transform());
    // The parent's scale doubles the offset to 2 and its rotation turns it to +X, so the child
    // stands at 10 + 2 = 12.
    child->transform().SetLocalPosition({0, 0, 1});
    // +Z of a parent turned 90 degrees about Y points along +X.
    EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
    EXPECT_NEAR(child->transform().position().z, 0, 1e-4);
    EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);

    // Passing true keeps the world pose: the child stays at x = 12 and takes over the scale of 2
    // that it used to get from the parent.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-5);

    auto* looker = GameObject::Create("L");
    // The target lies behind the object along -Z, so forward must turn right round.
    looker->transform().LookAt(Vector3(0, 0, -5));
    EXPECT_NEAR(looker->transform().forward().z, -1, 1e-5);
    EXPECT_NEAR(math::EulerAngles(math::Euler(10, 20, 30)).y, 20, 1e-3);

    parent->transform().SetParent(&parent->transform());  // refused, logged
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

}  // namespace
