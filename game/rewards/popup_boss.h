#pragma once
// The offer of a boss fight at a boss level. Play loads the boss scene; closing the
// popup instead records the level number (CurrentLevel + 1) in
// SaveGameData.bossPopupClosed, so that level does not offer it again.
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screen/popup_base.h"
#include "game/services/ads/button_ad.h"

namespace Controllers {

class PopupBoss final : public engine::ComponentOf<PopupBoss, PopupBase> {
public:
    engine::Ref<Components::ButtonAd> btnPlay;  // its button starts the fight
    engine::Ref<engine::ui::Text> descText;     // authored
    // The portrait of the level's first boss: the sprite bossAvatars names for its id
    // (id n at position n - 1), set each time the popup is offered.
    engine::Ref<engine::ui::Image> bossImage;
    std::vector<std::string> bossAvatars;

    // The play button: the boss scene, then close.
    void Play();

    // Offered on entering a normal level (index `levelIndex`) when boss fights are on,
    // the boss table has level number levelIndex + 1 and it was not dismissed before.
    static bool IsDue(int levelIndex);
    // The main controller's boss popup, when it is due.
    static void ShowIfDue(int levelIndex);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnDismissed();
};

}  // namespace Controllers
