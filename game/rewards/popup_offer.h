#pragma once
// The unit offer, full screen: the unit's picture, name, damage and health, and, while
// offers are earned by videos, the video button with "ADS(watched/required)".
//
// Each video watched adds one to the offer's count and the popup stays open for the
// next; the video that reaches the count grants the unit on the first empty cell of the
// grid (it counts as an obtained unit, like a purchase) and resets the count. With a
// full grid the popup closes on the alert "Can't buy more unit" and the count stays, so
// a later press grants the unit without new videos. Closing the popup reports the
// offer as rejected.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/unit_offer.h"
#include "game/services/ads/ads_icon_object.h"
#include "game/shell/popup_full_screen.h"

namespace Controllers {

class PopupOffer final : public engine::ComponentOf<PopupOffer, PopupFullScreen> {
public:
    static constexpr const char* VIDEO_POSITION = "video_free_unit";

    engine::Ref<engine::ui::Image> unitAvatar;
    engine::Ref<engine::ui::Text> unitName;
    engine::Ref<engine::ui::Text> unitDamage;
    engine::Ref<engine::ui::Text> unitHealth;
    engine::Ref<ZeoMobileAds::AdsIconObject> adsIconObject;
    engine::Ref<engine::ui::Button> adsButton;
    engine::Ref<engine::ui::Text> adsCountText;
    engine::Ref<Puzzle::UnitOffer> _currentOffer;

    using PopupFullScreen::Show;
    // Fills the popup from the offer and opens it.
    void Show(Puzzle::UnitOffer* offer);

    // The video button.
    void OnAdsButton();
    // The offer is earned: the unit goes to the grid, or the alert when it is full.
    void Grant();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // What a video in flight was watched for: the popup may have moved on, and the
    // offer's copy may have gone with its scene, before the reward arrives.
    struct Terms {
        std::string offerKey;
        Puzzle::Entity::Race race = Puzzle::Entity::Race::Melee;
        int level = 0;
        int adsRequired = 0;
    };
    static Terms TermsOf(const Puzzle::UnitOffer& offer);
    void OnVideoCompleted(const Terms& terms);
    void Grant(const Terms& terms);
    void OnRejected();
    void ShowCount(int count, int required);
};

}  // namespace Controllers
