#pragma once
// The offline earnings popup: the amount earned while away, paid as it is
// (`collectButton`), or multiplied by the fortune-wheel segment the marker stops on
// after a rewarded video ("video_offline_claim", `collectMoreButton`). The video
// button's multiplier (`collectMoreText`) and amount (`watchAdsGemText`) follow the
// marker, so they name what the video pays. Each opening pays once; the popup closes
// when paid.
//
//   popups->PopupOfflineEarning->Show(gem);
#include <cstdint>
#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/rewards/fortune_wheel_config.h"
#include "game/screen/popup_base.h"
#include "game/services/ads/ads_icon_object.h"

namespace Puzzle {
class FortuneWheel;
}

namespace Controllers {

class PopupOfflineEarning final : public engine::ComponentOf<PopupOfflineEarning, PopupBase> {
public:
    static constexpr const char* VIDEO_POSITION = "video_offline_claim";
    static constexpr const char* COLLECT_SOURCE = "offline_claim";

    engine::Ref<engine::ui::Text> gemOfflineText;
    engine::Ref<engine::ui::Button> collectButton;
    engine::Ref<engine::ui::Button> collectMoreButton;
    engine::Ref<engine::ui::Text> collectMoreText;  // the multiplier at the marker (MultiplyOf)
    engine::Ref<ZeoMobileAds::AdsIconObject> adsIconObject;
    engine::Ref<Puzzle::FortuneWheel> fortuneWheel;
    engine::Ref<engine::ui::Text> watchAdsGemText;  // the amount at the marker's segment

    using PopupBase::Show;
    // Remembers the amount, shows it and opens.
    void Show(int64_t gemOffline);
    int64_t GetGemNormal() const { return _gemOffline; }
    int64_t GetGemAds() const { return _gemOffline * _multiply; }
    // This opening's amount has been paid.
    bool IsPaid() const { return _paid; }

    // The plain amount, now.
    void Collect();
    // Stops the wheel, then the multiplied amount once the video is watched.
    void CollectMore();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnVideoCompleted();
    // The multiplier a video pays at that segment: GameConfig::gemOfflineMultiplyByWatchAd
    // where the marker stands on none.
    static int MultiplyOf(const std::optional<Puzzle::FortuneWheelConfig>& segment);
    // The video button's multiplier and amount at that segment.
    void ShowOffer(const std::optional<Puzzle::FortuneWheelConfig>& segment);
    // Adds the gems, plays the sound, closes; false when this opening was paid already.
    bool Pay(int64_t gem);

    int64_t _gemOffline = 1;
    int _multiply = 1;
    bool _paid = false;
};

}  // namespace Controllers
