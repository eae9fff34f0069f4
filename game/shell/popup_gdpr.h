#pragma once
// The in-game consent popup of the loading scene. While it is open the game clock is
// stopped; accepting resumes it, records the consent in the user record, logs
// "general_accept_gdpr" and closes the popup. The privacy-policy button opens the
// service kit's policy address in the browser.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupGDPR final : public engine::ComponentOf<PopupGDPR, PopupBase> {
public:
    engine::Ref<engine::ui::Text> DescText;
    engine::Ref<engine::ui::Button> BtnAccpet;
    engine::Ref<engine::ui::Button> BtnPrivacyPolicy;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Accept();
    void OpenPrivacyPolicy();
};

}  // namespace Controllers
