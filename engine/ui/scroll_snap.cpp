/*
 * Turns a drag or a button press into a move of the content by whole pages. The drag handlers
 * shift the content directly; on release the distance moved picks a page, and GoToPage records it,
 * raises the event and sets snapping_, after which Update eases the content to that page's
 * position. The flags dragging_ and snapping_ decide who moves the content: a drag that begins
 * clears snapping_, and Update does nothing while dragging_ is set. Each slide step lays the pages
 * out again, so a slide follows a rect that changes size.
 */
#include "engine/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// The listener ids stay 0 in the copy, which is what makes Awake wire its buttons. Drag and slide
// state also start fresh.
ScrollSnap::ScrollSnap(const ScrollSnap& other)
    : ComponentOf<ScrollSnap>(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      horizontal(other.horizontal),
      startingPage(other.startingPage),
      snapSpeed(other.snapSpeed),
      swipeThreshold(other.swipeThreshold),
      content_(other.content_),
      previousButton_(other.previousButton_),
      nextButton_(other.nextButton_),
      currentPage_(other.currentPage_) {}

void ScrollSnap::SetContent(RectTransform* content) {
    content_ = content;
    LayoutPages();
}

void ScrollSnap::Wire(Ref<Button>& slot, Button* button, int& listener, bool next) {
    Unwire(slot, listener);
    slot = button;
    if (!button) return;
    Ref<ScrollSnap> self(this);
    // The lambda holds a Ref instead of `this`, so a click that comes after this component is gone
    // finds null and does nothing.
    listener = button->onClick.Add([self, next] {
        if (ScrollSnap* s = self.get()) next ? s->Next() : s->Previous();
    });
}

void ScrollSnap::Unwire(Ref<Button>& slot, int& listener) {
    if (Button* old = slot.get(); old && listener) old->onClick.Remove(listener);
    listener = 0;
}

void ScrollSnap::SetPreviousButton(Button* button) { Wire(previousButton_, button, previousListener_, false); }
void ScrollSnap::SetNextButton(Button* button) { Wire(nextButton_, button, nextListener_, true); }

int ScrollSnap::pageCount() const {
    const RectTransform* ct = content_.get();
    if (!ct) return 0;
    int n = 0;
    for (const Transform* child : ct->transform().children())
        if (child->gameObject()->alive() && child->gameObject()->activeSelf() &&
            child->gameObject()->GetComponent<RectTransform>())
            ++n;
    return n;
}

float ScrollSnap::PageExtent() const { return RectTransform::Of(gameObject())->size()[Axis()]; }

Vector2 ScrollSnap::PagePosition(int page) const {
    // With an extent of 300, page 2 gives x = -600 when horizontal and y = 600 when vertical; the
    // other axis stays 0.
    Vector2 p{0, 0};
    // Later pages lie to the right or below, so the content moves left or up to show them.
    p[Axis()] = horizontal ? static_cast<float>(-page) * PageExtent() : static_cast<float>(page) * PageExtent();
    return p;
}

void ScrollSnap::LayoutPages() {
    RectTransform* ct = content_.get();
    if (!ct) return;
    const Vector2 pageSize = RectTransform::Of(gameObject())->size();
    ct->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ct->SetPivot({0.5f, 0.5f});
    ct->SetSizeDelta(pageSize);
    int i = 0;
    for (Transform* child : ct->transform().children()) {
        GameObject* go = child->gameObject();
        // The same filter as in pageCount; i does not advance for a skipped child, so page numbers
        // have no gaps.
        if (!go->alive() || !go->activeSelf()) continue;
        RectTransform* page = go->GetComponent<RectTransform>();
        if (!page) continue;
        page->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        page->SetPivot({0.5f, 0.5f});
        page->SetSizeDelta(pageSize);
        // A page sits at the negated content position, so the two offsets cancel out: page 2 at x
        // = 600 is in view once the content is at -600.
        page->SetAnchoredPosition(-PagePosition(i));
        ++i;
    }
}

void ScrollSnap::GoToPage(int page, bool immediate) {
    const int count = pageCount();
    if (count == 0) return;
    page = std::clamp(page, 0, count - 1);
    LayoutPages();
    snapping_ = true;
    if (immediate && content_) {
        content_->SetAnchoredPosition(PagePosition(page));
        snapping_ = false;
    }
    if (page != currentPage_) {
        currentPage_ = page;
        onPageChanged.Invoke(page);
    }
}

void ScrollSnap::Next() { GoToPage(currentPage_ + 1); }
void ScrollSnap::Previous() { GoToPage(currentPage_ - 1); }

void ScrollSnap::OnBeginDrag(const PointerEventData& event) {
    if (event.button != PointerButton::Left || !content_) return;
    pointerStartLocal_ = RectTransform::Of(gameObject())->ScreenToLocal(event.position);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
    snapping_ = false;
}

void ScrollSnap::OnDrag(const PointerEventData& event) {
    if (!dragging_ || !content_) return;
    const Vector2 local = RectTransform::Of(gameObject())->ScreenToLocal(event.position);
    Vector2 pos = contentStart_;
    pos[Axis()] += (local - pointerStartLocal_)[Axis()];
    content_->SetAnchoredPosition(pos);
}

void ScrollSnap::OnEndDrag(const PointerEventData& event) {
    if (!dragging_ || event.button != PointerButton::Left) return;
    dragging_ = false;
    const float extent = PageExtent();
    int target = currentPage_;
    if (content_ && extent > 0) {
        // Pages covered by the drag, positive towards later pages.
        const float moved = (content_->anchoredPosition() - PagePosition(currentPage_))[Axis()];
        const float pages = horizontal ? -moved / extent : moved / extent;
        // With an extent of 300, a drag of 100 towards later pages gives 0.33: past a threshold of
        // 0.2 but rounded to 0, so max makes it one page. A drag of 500 gives 1.67 and turns two.
        // GoToPage clamps the result.
        if (pages > swipeThreshold) target += std::max(1, static_cast<int>(std::lround(pages)));
        else if (pages < -swipeThreshold) target += std::min(-1, static_cast<int>(std::lround(pages)));
    }
    GoToPage(target);
}

void ScrollSnap::Awake() {
    // A copy arrives with its buttons remapped but not listened to.
    if (!previousListener_) SetPreviousButton(previousButton_.get());
    if (!nextListener_) SetNextButton(nextButton_.get());
}

void ScrollSnap::Start() {
    // With no pages the upper bound becomes 0 instead of -1, since std::clamp needs low <= high.
    currentPage_ = std::clamp(startingPage, 0, std::max(0, pageCount() - 1));
    LayoutPages();
    if (content_) content_->SetAnchoredPosition(PagePosition(currentPage_));
    snapping_ = false;
}

void ScrollSnap::Update() {
    if (dragging_ || !snapping_ || !content_) return;
    LayoutPages();
    const Vector2 target = PagePosition(currentPage_);
    const Vector2 pos = content_->anchoredPosition();
    // The exponential keeps the approach independent of frame rate: at snapSpeed 12 a frame of
    // 1/60 s covers 1 - e^-0.2, about 18% of the remaining distance.
    const float k = 1 - std::exp(-snapSpeed * Time::unscaledDeltaTime());
    Vector2 next = pos + (target - pos) * k;
    // The approach alone only gets ever closer, so within half a unit it lands exactly and ends
    // the slide.
    if (glm::length(target - next) < 0.5f) {
        next = target;
        snapping_ = false;
    }
    content_->SetAnchoredPosition(next);
}

void ScrollSnap::OnDestroy() {
    Unwire(previousButton_, previousListener_);
    Unwire(nextButton_, nextListener_);
}

void ScrollSnap::RemapReferences(const CloneMap& map) {
    map.Remap(content_);
    map.Remap(previousButton_);
    map.Remap(nextButton_);
}

}  // namespace engine::ui
