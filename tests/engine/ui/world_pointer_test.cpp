// Pointer-down on world colliders, and UI in front of them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/ui/event_system.h"
#include "main_camera.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

// Presses go through the fixture's Press and Tap, and the probes on the box collider keep what
// they were told, so a test reads the outcome from their fields. The fixture puts two probes on
// one object, which lets a test tell delivery to the object from delivery to a single component.
// Positions pile up over a test, so an expected count covers the earlier taps too, while the other
// fields hold just the latest press.
class PointerProbe : public ComponentOf<PointerProbe> {
public:
    void OnPointerDown(const PointerEventData& e) override {
        positions.push_back(e.position);
        pressed = e.pointerPress.get();
        world = e.pointerPressRaycast.isWorld;
        point = e.pointerPressRaycast.worldPosition;
    }
    std::vector<Vector2> positions;
    GameObject* pressed = nullptr;
    bool world = false;
    Vector3 point{0, 0, 0};
};

class WorldPointerTest : public UiFixture {
protected:
    WorldPointerTest() {
        kestrel::test::MakeMainCamera();
        reward = GameObject::Create("reward");
        reward->transform().SetPosition({0, 0, 10});
        reward->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        probe = reward->AddComponent<PointerProbe>();
        other = reward->AddComponent<PointerProbe>();
    }
    GameObject* reward = nullptr;
    PointerProbe* probe = nullptr;
    PointerProbe* other = nullptr;
    // A press here hits the box at x = y = 0, while {50, 50} misses it.
    const Vector2 centre{540, 960};
};

TEST_F(WorldPointerTest, PressOnAColliderReachesEveryComponentOfItsObject) {
    Press(centre);
    ASSERT_EQ(probe->positions.size(), 1u);
    EXPECT_EQ(probe->positions[0], centre);
    EXPECT_EQ(probe->pressed, reward);
    EXPECT_TRUE(probe->world);
    // The box is centred at z = 10 and is 2 deep, so it spans z 9 to 11 and the ray enters at 9.
    EXPECT_NEAR(probe->point.z, 9, 1e-3f) << "the near face of the box";
    EXPECT_EQ(other->positions.size(), 1u);
    // Holding and releasing send nothing more; a press elsewhere misses.
    MoveTo(centre + Vector2(5, 5));
    Release(centre);
    Tap({50, 50});
    EXPECT_EQ(probe->positions.size(), 1u);
}

TEST_F(WorldPointerTest, UiInFrontTakesThePress) {
    Image* panel = MakeImage("panel", canvas, centre, {300, 300});
    Tap(centre);
    EXPECT_TRUE(probe->positions.empty());

    // A graphic that does not take the pointer lets it through; so does a hidden one.
    panel->SetRaycastTarget(false);
    Tap(centre);
    EXPECT_EQ(probe->positions.size(), 1u);
    panel->SetRaycastTarget(true);
    // The raycast flag is back on by now, so only the panel's inactive state can let the next tap
    // through.
    panel->gameObject()->SetActive(false);
    Tap(centre);
    EXPECT_EQ(probe->positions.size(), 2u);
}

TEST_F(WorldPointerTest, DisabledComponentsAndInactiveObjectsHearNothing) {
    other->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(probe->positions.size(), 1u);
    EXPECT_TRUE(other->positions.empty());
    reward->SetActive(false);
    Tap(centre);
    // This probe is still enabled, so the count staying at 1 is due to the object being inactive.
    EXPECT_EQ(probe->positions.size(), 1u);
}

TEST_F(WorldPointerTest, WorldPressesCanBeSwitchedOff) {
    EventSystem::current().sendWorldPointerDown = false;
    Tap(centre);
    EXPECT_TRUE(probe->positions.empty());
}

}  // namespace
