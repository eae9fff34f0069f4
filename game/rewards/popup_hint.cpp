/*
 * Keeps the previous and next buttons of a scroll snap in step with the visible page.
 * OnPageChanged makes the decision; Start subscribes it to page changes, and both Start and
 * ResetComponent call it directly for the page already showing, which raises no change event by
 * itself.
 */
#include "game/rewards/popup_hint.h"

namespace Controllers {

void PopupHint::Start() {
    PopupFullScreen::Start();
    if (engine::ui::ScrollSnap* snap = scrollSnap.get()) {
        snap->onPageChanged.Add([this](int page) { OnPageChanged(page); });
        OnPageChanged(snap->currentPage());
    }
}

void PopupHint::ResetComponent() {
    if (engine::ui::ScrollSnap* snap = scrollSnap.get()) OnPageChanged(snap->currentPage());
}

void PopupHint::OnPageChanged(int page) {
    engine::ui::ScrollSnap* snap = scrollSnap.get();
    if (!snap) return;
    const bool first = page <= 0;
    // With 3 pages the last index is 2: page 0 shows only next, page 1 both buttons, page 2 only
    // previous.
    const bool last = page >= snap->pageCount() - 1;
    if (engine::ui::Button* previous = snap->previousButton()) previous->gameObject()->SetActive(!first);
    if (engine::ui::Button* next = snap->nextButton()) next->gameObject()->SetActive(first || !last);
}

void PopupHint::RemapReferences(const engine::CloneMap& map) {
    PopupFullScreen::RemapReferences(map);
    map.Remap(scrollSnap);
}

}  // namespace Controllers
