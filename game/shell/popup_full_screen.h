#pragma once
// A popup that covers the screen (results, offers, collections): the base show, then
// `ResetComponent()` and the "PopupAppear" state of its animator when it has one. The
// result popups pay out through DelayAddGem, which then moves the popup queue on.
#include <cstdint>
#include <functional>

#include "engine/render/animator.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupController;

class PopupFullScreen : public PopupBase {
public:
    void Show() override;
    // Called on every show, after the base show. Does nothing by default.
    virtual void ResetComponent() {}

    // After `delay` seconds of game time: the wallet's AddGem(gem), then the popup
    // owner's ProcessNext(). Runs on the popup owner, so hiding this popup meanwhile
    // (a scene load closes every popup) cannot drop the payout. `withPayment` changes
    // what the payout settles (a used free spin) in the same write as the gems.
    void DelayAddGem(float delay, int64_t gem, std::function<void()> withPayment = {});
    // After `delay` seconds: the popup owner's ProcessNext().
    void DelayPlayNextAction(float delay);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    PopupFullScreen() = default;
    PopupFullScreen(const PopupFullScreen&) = default;

    engine::Ref<engine::Animator> _animator;

private:
    // The owner that runs the delayed steps: the main controller's, else the nearest above.
    PopupController* Owner() const;
};

}  // namespace Controllers
