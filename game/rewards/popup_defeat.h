#pragma once
// The defeat popup: the victory popup's flow with the level's lose reward, the lose
// placements and labels, and a replay of the level as its final action (the level's
// boss popup is not offered again). After a boss fight it also shows `retryButton`,
// which pays the base reward and loads the boss scene again instead.
#include <string>

#include "engine/ui/button.h"
#include "game/rewards/popup_victory.h"

namespace Controllers {

class PopupDefeat final : public engine::ComponentOf<PopupDefeat, PopupVictory> {
public:
    engine::Ref<engine::ui::Button> retryButton;

    void Show(bool isBossMode) override;
    using PopupVictory::Show;

    std::string GetAdsPosition() const override { return "video_lose_claim"; }
    void LogLevelEnd() override;
    std::string GetClickGemPosition() const override { return "lose_more_coin_click"; }
    std::string GetGetGemPosition() const override { return "lose_more_coin_get"; }
    void DisableButton() override;
    void EnableButton() override;

    // The retry button's action (boss fights only).
    void OnRetry();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
