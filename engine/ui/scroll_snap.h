#pragma once
// A paging scroll view: the active children of `content` are pages the size of this
// object's rect, side by side (left to right, or top to bottom when not horizontal).
// A drag moves the pages; on release the view snaps to the next or previous page when
// the drag covered `swipeThreshold` of a page, otherwise back. Next/Previous (and the
// optional buttons) turn one page; `onPageChanged(page)` is raised when the current
// page changes, at once, while the pages slide over in unscaled time.
// Put a RectMask on this object so that only the current page is seen and pressed.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handlers.h"

namespace engine::ui {

class ScrollSnap final : public ComponentOf<ScrollSnap>,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    ScrollSnap() = default;
    // Listeners added at run time are not copied; the copy wires its own buttons.
    ScrollSnap(const ScrollSnap& other);

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);
    Button* previousButton() const { return previousButton_.get(); }
    void SetPreviousButton(Button* button);
    Button* nextButton() const { return nextButton_.get(); }
    void SetNextButton(Button* button);

    bool horizontal = true;
    int startingPage = 0;
    float snapSpeed = 12;         // approach rate per second
    float swipeThreshold = 0.2f;  // fraction of a page

    int pageCount() const;
    int currentPage() const { return currentPage_; }
    bool isSnapping() const { return snapping_; }
    void Next();
    void Previous();
    // Makes `page` current (clamped); `immediate` jumps instead of sliding.
    void GoToPage(int page, bool immediate = false);

    Event<int> onPageChanged;

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void LayoutPages();
    Vector2 PagePosition(int page) const;
    float PageExtent() const;
    int Axis() const { return horizontal ? 0 : 1; }
    void Wire(Ref<Button>& slot, Button* button, int& listener, bool next);
    void Unwire(Ref<Button>& slot, int& listener);

    Ref<RectTransform> content_;
    Ref<Button> previousButton_;
    Ref<Button> nextButton_;
    int previousListener_ = 0;
    int nextListener_ = 0;
    int currentPage_ = 0;
    bool snapping_ = false;
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    Vector2 contentStart_{0, 0};
};

}  // namespace engine::ui
