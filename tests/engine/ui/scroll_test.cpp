// Scroll views and the paging view.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using kestrel::test::UiFixture;

namespace {

// A 600 x 800 viewport at (240, 560)-(840, 1360) over a column of ten 200-high cards.
class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        Image* view = MakeImage("view", canvas, {540, 960}, {600, 800});
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = RectTransform::Create("content", view->rectTransform());
        // Hung from the view's top edge with the pivot on it, so the height that the cards add
        // extends downwards and the first card starts at the top.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* column = content->gameObject()->AddComponent<LayoutGroup>();
        column->kind = LayoutKind::Vertical;
        // Makes the content as high as its cards, 10 * 200 = 2000. The view shows 800 of that,
        // which leaves the 1200 of travel used throughout these tests.
        column->fitContent = true;
        for (int i = 0; i < 10; ++i) {
            auto* card = RectTransform::Create("card" + std::to_string(i), content);
            card->SetSizeDelta({600, 200});
            card->gameObject()->AddComponent<Image>();
        }
        scroll->SetContent(content);
    }
    // The content's upper edge in screen pixels. It is 1360, the top of the view, when unscrolled,
    // and it rises as later cards come into view.
    float ContentTop() { return content->screenRect().y + content->screenRect().height; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, StartsAtTheTopAndScrollsBackToIt) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    EXPECT_FLOAT_EQ(content->size().y, 2000) << "laid out for the scroll view";
    // Position 1 is the top and 0 the bottom, so this lifts the content by the whole 1200. The 0.5
    // further down lifts it by 600.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentTop(), 1360 + 1200, 0.01f) << "bottom of the content on the bottom of the view";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentTop(), 1360 + 600, 0.01f);
    scroll->ScrollToTop();
    EXPECT_NEAR(ContentTop(), 1360, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollRectTest, DragScrollsAndStaysWithinTheContent) {
    // Without inertia the content stops where the pointer lets go, so the distance can be checked
    // exactly.
    scroll->inertia = false;
    Press({540, 700});
    // A first short move gets the drag going and does not scroll. The pointer travels 320 pixels
    // in all, but the content follows only the 300 after this step.
    MoveTo({540, 720});
    MoveTo({540, 1020});
    Release({540, 1020});
    eng.RunFrames(1);
    EXPECT_NEAR(ContentTop(), 1360 + 300, 0.01f);

    Press({540, 600});
    MoveTo({540, 620});
    // This asks for 1280 more pixels when only 900 are left after the first drag, so the content
    // must stop at its end.
    MoveTo({540, 1900});  // far past the end
    Release({540, 1900});
    eng.RunFrames(1);
    EXPECT_NEAR(ContentTop(), 1360 + 1200, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollRectTest, FlickKeepsMovingAndSlowsDown) {
    Press({540, 700});
    MoveTo({540, 720});
    // Several even steps, at 760, 800, 840 and 880, give the scroll view a speed to carry on with
    // after the release.
    for (int y = 760; y <= 900; y += 40) MoveTo({540, static_cast<float>(y)});
    Release({540, 900});
    const float atRelease = ContentTop();
    EXPECT_GT(scroll->velocity().y, 0);
    eng.RunFrames(30);
    EXPECT_GT(ContentTop(), atRelease);
    // Ten seconds are enough for the speed to reach zero, not merely become small. ScrollToTop
    // must then hold without leftover motion.
    eng.RunFrames(600);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    scroll->ScrollToTop();
    EXPECT_NEAR(ContentTop(), 1360, 0.01f);
}

TEST_F(ScrollRectTest, CardsOutsideTheViewAreNotPressed) {
    auto* card9 = content->transform().Find("card9");
    ASSERT_NE(card9, nullptr);
    // The point is 1360 - 900 = 460 pixels below the content's top, and 460 / 200 falls in the
    // third card, index 2.
    auto hits = EventSystem::current().RaycastAll({540, 900});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), "card2");
    // Below the view, where card 4 would be, nothing of the content is hit.
    EXPECT_TRUE(EventSystem::current().RaycastAll({540, 460}).empty());
}

class ScrollSnapTest : public UiFixture {
protected:
    // Builds three pages in an 800 x 1000 view centred on x = 540. The pages are in place before
    // SetContent, and the closing frame lets the layout settle before a test looks at it.
    ScrollSnapTest() {
        Image* view = MakeImage("hints", canvas, {540, 960}, {800, 1000});
        view->gameObject()->AddComponent<RectMask>();
        snap = view->gameObject()->AddComponent<ScrollSnap>();
        auto* content = RectTransform::Create("content", view->rectTransform());
        for (int i = 0; i < 3; ++i) pages.push_back(RectTransform::Create("page" + std::to_string(i), content));
        for (auto* p : pages) p->gameObject()->AddComponent<Image>();
        snap->SetContent(content);
        // Records every reported page in order. The expected lists hold turns only, so the initial
        // page 0 must not be reported.
        snap->onPageChanged.Add([this](int p) { heard.push_back(p); });
        eng.RunFrames(1);
    }
    // The page whose centre is in the middle of the view.
    int PageShown() {
        // Half a pixel of tolerance means that a page counts as shown only once it has come to
        // rest. Between two pages the result is -1.
        for (size_t i = 0; i < pages.size(); ++i)
            if (std::abs(pages[i]->screenCenter().x - 540) < 0.5f) return static_cast<int>(i);
        return -1;
    }
    // Two seconds, long enough for a page turn to finish.
    void Settle() { eng.RunFrames(120); }

    ScrollSnap* snap = nullptr;
    std::vector<RectTransform*> pages;
    std::vector<int> heard;
};

TEST_F(ScrollSnapTest, NextAndPreviousTurnOnePageWithinTheEnds) {
    EXPECT_EQ(snap->pageCount(), 3);
    EXPECT_EQ(PageShown(), 0);
    // Already on the first page, so this must change nothing, and `heard` below has no entry for
    // it.
    snap->Previous();
    EXPECT_EQ(snap->currentPage(), 0);
    snap->Next();
    // The current page changes with the call, while the picture follows over the next frames. That
    // is why PageShown is checked only after Settle.
    EXPECT_EQ(snap->currentPage(), 1) << "current at once";
    EXPECT_TRUE(snap->isSnapping());
    Settle();
    EXPECT_FALSE(snap->isSnapping());
    EXPECT_EQ(PageShown(), 1);
    // From page 1 the first call reaches page 2, the last one, and the second has nowhere to go.
    // `heard` therefore holds a single 2.
    snap->Next();
    snap->Next();
    Settle();
    EXPECT_EQ(PageShown(), 2);
    snap->Previous();
    Settle();
    EXPECT_EQ(PageShown(), 1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(pages[1]->screenRect().width, 800) << "pages take the view's size";
}

TEST_F(ScrollSnapTest, ButtonsTurnPages) {
    Image* prev = MakeImage("prev", canvas, {60, 100}, {100, 100});
    Image* next = MakeImage("next", canvas, {1020, 100}, {100, 100});
    snap->SetPreviousButton(prev->gameObject()->AddComponent<Button>());
    snap->SetNextButton(next->gameObject()->AddComponent<Button>());
    // There is no Settle between the taps, so each must count from the current page and not from
    // the one still sliding in: 0, 1, 2, then back to 1.
    Tap({1020, 100});
    Tap({1020, 100});
    Tap({60, 100});
    Settle();
    EXPECT_EQ(PageShown(), 1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 1}));
}

TEST_F(ScrollSnapTest, SwipeTurnsAPageAndAShortDragSnapsBack) {
    Press({800, 960});
    // As in the scroll tests, a short first move begins the drag before the long one.
    MoveTo({780, 960});
    MoveTo({500, 960});  // 280 of 800 pixels: past the threshold
    Release({500, 960});
    EXPECT_EQ(snap->currentPage(), 1);
    Settle();
    EXPECT_EQ(PageShown(), 1);

    // Dragging right pulls towards page 0, but too little to turn. The page slides back and no
    // change is reported, so `heard` keeps only the 1 from the swipe.
    Press({500, 960});
    MoveTo({520, 960});
    MoveTo({600, 960});  // 80 pixels: not enough
    Release({600, 960});
    Settle();
    EXPECT_EQ(PageShown(), 1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

}  // namespace
