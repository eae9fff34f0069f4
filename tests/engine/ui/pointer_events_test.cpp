// Hit testing and the click rules of buttons.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

// Returns the object of the first hit at p, which is the topmost because RaycastAll lists hits
// from front to back, or null when nothing is hit.
GameObject* TopAt(Vector2 p) {
    auto hits = EventSystem::current().RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

using HitTest = UiFixture;

// The images overlap in (400, 400)-(700, 700), so (650, 650) hits both and (350, 350) lies on
// `back` alone. RaycastAll reports the covered image too.
TEST_F(HitTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    Image* back = MakeImage("back", canvas, {500, 500}, {400, 400});
    Image* front = MakeImage("front", canvas, {600, 600}, {400, 400});
    EXPECT_EQ(TopAt({650, 650}), front->gameObject());
    EXPECT_EQ(TopAt({350, 350}), back->gameObject());
    EXPECT_EQ(EventSystem::current().RaycastAll({650, 650}).size(), 2u);

    // A canvas created later but ordered below stays below; one ordered above wins.
    auto* below = MakeCanvas("Below", -1);
    MakeImage("belowImage", below, {600, 600}, {100, 100});
    EXPECT_EQ(TopAt({600, 600}), front->gameObject());
    auto* above = MakeCanvas("Above", 5);
    Image* top = MakeImage("aboveImage", above, {600, 600}, {100, 100});
    EXPECT_EQ(TopAt({600, 600}), top->gameObject());
    // Reordering an existing canvas must show in the next raycast, with no frame in between.
    above->gameObject()->GetComponent<Canvas>()->SetSortingOrder(-2);
    EXPECT_EQ(TopAt({600, 600}), front->gameObject());
}

// Both images cover the same square, so the object returned tells whether `front` let the pointer
// through. The target and blocking flags are set back after use, so that one cause is tested at a
// time.
TEST_F(HitTest, PointerPassesThroughNonTargetsBlockingOffGroupsAndMasks) {
    Image* back = MakeImage("back", canvas, {500, 500}, {400, 400});
    Image* front = MakeImage("front", canvas, {500, 500}, {400, 400});

    front->SetRaycastTarget(false);
    EXPECT_EQ(TopAt({500, 500}), back->gameObject());
    front->SetRaycastTarget(true);

    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopAt({500, 500}), back->gameObject());
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);  // invisible but still in the way
    EXPECT_EQ(TopAt({500, 500}), front->gameObject());

    front->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt({500, 500}), back->gameObject());
    back->SetEnabled(false);
    EXPECT_EQ(TopAt({500, 500}), nullptr);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());

    // A mask cuts off what lies outside it.
    Image* viewport = MakeImage("viewport", canvas, {100, 100}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask>();
    viewport->SetRaycastTarget(false);
    // Spans x = -100 to 300 while the mask covers 50 to 150: 120 is a hit, and 220 lies on the
    // image but is cut off.
    Image* inside = MakeImage("wide", viewport->rectTransform(), {50, 50}, {400, 100});
    EXPECT_EQ(TopAt({120, 100}), inside->gameObject());
    EXPECT_EQ(TopAt({220, 100}), nullptr);
}

// Each report is followed by a frame so that the event system can take it up. The panel covers 400
// to 600 on both axes.
TEST_F(HitTest, PointerOverGameObjectFollowsThePointer) {
    MakeImage("panel", canvas, {500, 500}, {200, 200});
    eng.input().ReportPointer(true, {500, 500});
    eng.RunFrames(1);
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
    eng.input().ReportPointer(true, {900, 900});
    eng.RunFrames(1);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

// Two 200 x 100 buttons side by side: `a` covers x = 200 to 400 and `b` 600 to 800, both from y =
// 250 to 350. A point such as (300, 900) is on neither.
class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        a = MakeButton("a", {300, 300});
        b = MakeButton("b", {700, 300});
    }
    Button* MakeButton(const char* name, Vector2 at) {
        Image* image = MakeImage(name, canvas, at, {200, 100});
        auto* button = image->gameObject()->AddComponent<Button>();
        // Clicks are counted by name: "a" goes to clicksA, anything else to clicksB. The listener
        // points at the fixture's counter, so a rebuilt "a" adds to the same one.
        int* counter = std::string(name) == "a" ? &clicksA : &clicksB;
        button->onClick.Add([counter] { ++*counter; });
        return button;
    }
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0;
    int clicksB = 0;
};

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksOnce) {
    Press({300, 300});
    EXPECT_EQ(clicksA, 0) << "the click comes with the release";
    Release({310, 290});
    EXPECT_EQ(clicksA, 1);
    eng.RunFrames(3);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    // Press and release between two frames: still one click.
    eng.input().ReportPointer(true, {700, 300});
    eng.input().ReportPointer(false, {700, 300});
    // Both reports arrive before this frame, so the release must not swallow the press.
    eng.RunFrames(2);
    EXPECT_EQ(clicksB, 1);
}

// Where the pointer is at the release decides: ending on `b` clicks neither button, and ending on
// empty space clicks nothing.
TEST_F(ButtonTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    Press({300, 300});
    MoveTo({700, 300});
    Release({700, 300});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);

    Press({300, 300});
    MoveTo({300, 900});
    Release({300, 900});
    EXPECT_EQ(clicksA, 0);

    // Sliding off and back on before letting go still clicks.
    Press({300, 300});
    MoveTo({300, 900});
    MoveTo({300, 300});
    Release({300, 300});
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, ClicksOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // Each entry turns the button off in one way; its text names the case when a check fails.
    const Case cases[] = {
        {"not interactable", [this] { a->SetInteractable(false); }},
        {"group not interactable",
         [this] {
             auto* group = RectTransform::Create("group", canvas);
             group->StretchToParent();
             group->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
             // The stretched group has the canvas's rect, so the button's anchored position still
             // means (300, 300) and the tap aims at it.
             a->transform().SetParent(&group->transform(), false);
         }},
        {"object hidden", [this] { a->gameObject()->SetActive(false); }},
        {"component disabled", [this] { a->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        Tap({300, 300});
        EXPECT_EQ(clicksA, 0);
        // Fresh buttons for the next case.
        DestroyImmediate(a->gameObject());
        // The new button counts into clicksA again, which has to stay 0 through the whole loop, so
        // a click in one case would fail the later ones too.
        a = MakeButton("a", {300, 300});
    }
}

// Being pressable at the press is not enough, the button must still be so at the release. Showing
// it again afterwards must not bring the click back.
TEST_F(ButtonTest, HidingTheButtonDuringThePressCancelsTheClick) {
    Press({300, 300});
    a->gameObject()->SetActive(false);
    Release({300, 300});
    a->gameObject()->SetActive(true);
    EXPECT_EQ(clicksA, 0);

    Press({300, 300});
    a->SetInteractable(false);
    Release({300, 300});
    EXPECT_EQ(clicksA, 0);
}

// The group sits on the button's own object. IsInteractable() follows it although the button's own
// flag is not touched.
TEST_F(ButtonTest, GroupAboveTurnsInteractionBackOn) {
    auto* group = a->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(a->IsInteractable());
    Tap({300, 300});
    EXPECT_EQ(clicksA, 0);
    group->SetInteractable(true);
    Tap({300, 300});
    EXPECT_EQ(clicksA, 1);
}

// The label covers the whole button and lies over it, so the press has to get from the text up to
// its parent.
TEST_F(ButtonTest, PressOnTheLabelReachesTheButton) {
    auto* label = RectTransform::Create("label", a->gameObject()->GetComponent<RectTransform>());
    label->StretchToParent();
    label->gameObject()->AddComponent<Text>()->SetText("Fight");
    Tap({300, 300});
    EXPECT_EQ(clicksA, 1);
}

// Button states change tint() and leave color() white. Sliding off brings back the normal tint
// even with the finger still down.
TEST_F(ButtonTest, PressedButtonIsTintedOnlyWhileThePointerIsOnIt) {
    const Graphic* g = a->targetGraphic();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tint(), a->colors.normalColor);
    Press({300, 300});
    EXPECT_EQ(g->tint(), a->colors.pressedColor);
    MoveTo({300, 900});
    EXPECT_EQ(g->tint(), a->colors.normalColor);
    Release({300, 900});
    a->SetInteractable(false);
    EXPECT_EQ(g->tint(), a->colors.disabledColor);
    EXPECT_EQ(g->color(), Color::White()) << "the tint leaves the colour alone";
}

// The destroying listener is added after the counting one, so the click is counted first. Once the
// next frame has run the button is gone, and `a` must not be used any more.
TEST_F(ButtonTest, ClickHandlerMayDestroyTheButton) {
    a->onClick.Add([this] { Destroy(a->gameObject()); });
    Tap({300, 300});
    EXPECT_EQ(clicksA, 1);
    eng.RunFrames(1);
    Tap({300, 300});
    EXPECT_EQ(clicksA, 1);
}

// The button itself is the scroll content, so its centre shows how far the view scrolled.
// Unrestricted movement without inertia leaves the position to the finger: nothing pulls it back
// or lets it glide on.
TEST_F(ButtonTest, DraggingAScrollViewCancelsTheButtonUnderTheFinger) {
    auto* view = MakeImage("view", canvas, {540, 960}, {1080, 1920});
    view->transform().SetAsFirstSibling();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    a->transform().SetParent(&view->transform(), false);
    auto* content = a->gameObject()->GetComponent<RectTransform>();
    scroll->SetContent(content);
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = false;

    Press({300, 300});
    MoveTo({300, 305});  // below the drag threshold
    EXPECT_TRUE(a->isPointerDown());
    MoveTo({300, 340});  // the drag begins here
    EXPECT_FALSE(a->isPointerDown()) << "the drag took the pointer";
    MoveTo({300, 370});
    Release({300, 370});
    EXPECT_EQ(clicksA, 0);
    // The drag began at y = 340, so the 30 pixels up to 370 count: 300 + 30 = 330. The 40 before
    // that do not move the content.
    EXPECT_NEAR(content->screenCenter().y, 330, 0.01f) << "moved with the finger since the drag began";

    // A small wobble stays a click.
    Tap({300, 330});
    EXPECT_EQ(clicksA, 1);
}

}  // namespace
