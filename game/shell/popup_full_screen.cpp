/*
 * Starts the appear animation on each show and runs two delayed steps, a gem payout and a plain
 * move to the next popup, as coroutines. Both start on the popup owner while it is active and on
 * this popup otherwise. The routines are free functions that receive what they need as parameters,
 * so they do not reach back into this popup after the wait.
 */
#include "game/shell/popup_full_screen.h"

#include <utility>

#include "engine/core/log.h"
#include "game/data/progress/player_progress.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"

namespace Controllers {
namespace {

// Parameters are taken by value because the coroutine outlives the caller's arguments. `owner` may
// be null from the start, and is tested only after the wait.
engine::Routine AddGemThenNext(float delay, int64_t gem, engine::Ref<PopupController> owner,
                               std::function<void()> withPayment) {
    co_await engine::WaitForSeconds(delay);
    // The reward and what the popup's end does with the level in one write.
    Puzzle::Data::PlayerProgress::Scope collected(Puzzle::Data::ProgressAction::RewardCollected);
    // Runs inside the scope opened above, as do the gems and ProcessNext; moving one of them out
    // would split the write.
    if (withPayment) withPayment();
    if (IWallet* wallet = BaseController::Wallet()) wallet->AddGem(gem);
    if (owner) owner->ProcessNext();
}

engine::Routine NextAfter(float delay, engine::Ref<PopupController> owner) {
    co_await engine::WaitForSeconds(delay);
    if (owner) owner->ProcessNext();
}

}  // namespace

void PopupFullScreen::Awake() {
    PopupBase::Awake();
    _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void PopupFullScreen::Show() {
    PopupBase::Show();
    // Contents are reset before the animation starts, so it does not open on the previous show's
    // state.
    ResetComponent();
    if (_animator) _animator->Play("PopupAppear");
}

PopupController* PopupFullScreen::Owner() const {
    if (PopupController* popups = IAppParts::FindPopups()) return popups;
    return gameObject()->GetComponentInParent<PopupController>();
}

void PopupFullScreen::DelayAddGem(float delay, int64_t gem, std::function<void()> withPayment) {
    PopupController* owner = Owner();
    // An owner that exists but is inactive also lands here; it is still passed on, so the queue
    // moves when the wait ends.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        // No owner to outlive this popup: run the step here.
        StartCoroutine(AddGemThenNext(delay, gem, owner, std::move(withPayment)));
        return;
    }
    owner->StartCoroutine(AddGemThenNext(delay, gem, owner, std::move(withPayment)));
}

void PopupFullScreen::DelayPlayNextAction(float delay) {
    PopupController* owner = Owner();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        StartCoroutine(NextAfter(delay, owner));
        return;
    }
    owner->StartCoroutine(NextAfter(delay, owner));
}

void PopupFullScreen::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(_animator);
}

}  // namespace Controllers
