#pragma once
// The lucky reward's popup: shows the amount the touched reward carries and pays it
// after a rewarded video ("video_free_gift_claim"). Once paid, the reward stops for
// the level and the popup closes 1.5 s later. Closing it without collecting runs
// HideCallback, which the reward sets to resume its flight.
//
//   popups->PopupLuckyReward->Show(gem);
#include <cstdint>

#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screen/popup_base.h"
#include "game/services/ads/ads_icon_object.h"

namespace Controllers {

class PopupLuckyReward final : public engine::ComponentOf<PopupLuckyReward, PopupBase> {
public:
    static constexpr const char* VIDEO_POSITION = "video_free_gift_claim";
    static constexpr float HIDE_DELAY = 1.5f;

    engine::Ref<engine::ui::Text> gemValue;
    engine::Ref<engine::ui::Button> collectButton;
    engine::Ref<engine::ParticleSystem> effect;
    engine::Ref<ZeoMobileAds::AdsIconObject> adsIconObject;

    using PopupBase::Show;
    // Logs "free_click", shows the amount, hides the effect, shows the collect button
    // and opens.
    void Show(int64_t gem);
    // Asks for the video; the amount is paid when it is watched.
    void Collect();

    int64_t amount() const { return _gemValue; }

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnVideoCompleted();
    engine::Routine DelayHide();

    int64_t _gemValue = 0;
    // One payout per opening, whatever the video service reports.
    bool _paid = false;
};

}  // namespace Controllers
