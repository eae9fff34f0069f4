/*
 * Checks that the render world lists the components that are switched on, and that lights and
 * labels clamp their values. One helper takes a single component of each kind through disabling,
 * deactivation and destruction. A longer randomized run then compares the trail list with a plain
 * vector after every step, order included. Each test or helper call creates its own Engine before
 * any object, and lists are read through RenderWorld::Current().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/virtual_camera.h"

using namespace engine;

namespace {

// The caller's list function picks which of the world's lists to read, so the same steps serve
// every component type T.
template <class T, class ListFn>
void ExpectListedWhileEnabled(ListFn list) {
    Engine eng;
    auto listed = [&](T* c) {
        // Fetched anew on each call, because a span kept from before a change may no longer match
        // the list.
        auto span = list(RenderWorld::Current());
        return std::find(span.begin(), span.end(), c) != span.end();
    };
    auto* go = GameObject::Create("Thing");
    T* c = go->template AddComponent<T>();
    EXPECT_TRUE(listed(c));
    c->SetEnabled(false);
    EXPECT_FALSE(listed(c));
    c->SetEnabled(true);
    // The component's own flag is on again by now, so only the inactive object can keep it off the
    // list.
    go->SetActive(false);
    EXPECT_FALSE(listed(c));
    go->SetActive(true);
    EXPECT_TRUE(listed(c));
    DestroyImmediate(go);
    // c is gone with its object, so the whole list is checked instead of looking for it.
    EXPECT_TRUE(list(RenderWorld::Current()).empty());
}

TEST(RenderWorldTest, ListsExactlyTheEnabledComponentsOfEachKind) {
    ExpectListedWhileEnabled<Light>([](RenderWorld& w) { return w.lights(); });
    ExpectListedWhileEnabled<TextMesh>([](RenderWorld& w) { return w.textMeshes(); });
    ExpectListedWhileEnabled<Animator>([](RenderWorld& w) { return w.animators(); });
    ExpectListedWhileEnabled<TrailRenderer>([](RenderWorld& w) { return w.trails(); });
    ExpectListedWhileEnabled<ParticleSystem>([](RenderWorld& w) { return w.particleSystems(); });
    ExpectListedWhileEnabled<VirtualCamera>([](RenderWorld& w) { return w.virtualCameras(); });
}

// Many trails switched on and off in a shuffled order (as pooled shots are), some of
// them copies of listed ones: the list is always the enabled ones in the order they were
// enabled, each once, the same as a plain list kept beside it.
TEST(RenderWorldTest, ListKeepsEnableOrderThroughManyOnsAndOffs) {
    Engine eng;
    std::vector<TrailRenderer*> all;
    all.reserve(40);
    for (int i = 0; i < 40; ++i) all.push_back(GameObject::Create("Shot")->AddComponent<TrailRenderer>());
    std::vector<TrailRenderer*> expected = all;
    // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        // A copied pointer, so it stays good when a push_back below makes the vector reallocate.
        TrailRenderer* r = all[rng() % all.size()];
        switch (rng() % 4) {
            case 0:  // copied while enabled and listed: the copy is listed on its own
                if (all.size() < 80) {
                    GameObject* copy = Instantiate(r->gameObject());
                    all.push_back(copy->GetComponent<TrailRenderer>());
                    // The copy joins at the end, not beside its source; a copy of a switched-off
                    // trail waits until it is switched on.
                    if (copy->activeInHierarchy()) expected.push_back(all.back());
                }
                break;
            case 1:
                if (r->gameObject()->activeSelf()) {
                    r->gameObject()->SetActive(false);
                    // Closes the gap without reordering: with a, b, c listed, switching b off
                    // leaves a, c, and switching it on again gives a, c, b.
                    std::erase(expected, r);
                }
                break;
            default:
                // Only a real change counts: adding a trail that is already on would put it in the
                // expected list twice.
                if (!r->gameObject()->activeSelf()) {
                    r->gameObject()->SetActive(true);
                    expected.push_back(r);
                }
                break;
        }
        const auto listed = RenderWorld::Current().trails();
        ASSERT_EQ(std::vector<TrailRenderer*>(listed.begin(), listed.end()), expected) << "round " << round;
    }
    for (TrailRenderer* r : all) DestroyImmediate(r->gameObject());
    EXPECT_TRUE(RenderWorld::Current().trails().empty());
}

TEST(RenderWorldTest, LightAndLabelValuesStayInRange) {
    Engine eng;
    auto* light = GameObject::Create("defaultLight")->AddComponent<Light>();
    light->SetIntensity(-1);
    EXPECT_EQ(light->intensity(), 0);
    // A quarter turn about X tips the forward axis straight down, hence a y of -1, give or take
    // rounding.
    light->transform().SetEulerAngles({90, 0, 0});
    EXPECT_NEAR(light->direction().y, -1, 1e-5f) << "shines along its forward axis";
    auto* label = GameObject::Create("FloatGem")->AddComponent<TextMesh>();
    label->SetAlpha(2);
    EXPECT_EQ(label->alpha(), 1);
    // Zero is raised to the smallest size, 1, just as the alpha of 2 above is cut to 1.
    label->SetFontSize(0);
    EXPECT_EQ(label->fontSize(), 1);
}

}  // namespace
