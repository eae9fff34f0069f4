/*
 * Wires the two buttons of the consent popup and pairs the clock stop in Start with the restart in
 * Accept. Opening the policy leaves the popup open and the clock stopped.
 */
#include "game/shell/popup_gdpr.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/services/game_services.h"

namespace Controllers {

void PopupGDPR::Start() {
    PopupBase::Start();
    engine::Time::SetTimeScale(0);
    if (BtnAccpet) BtnAccpet->onClick.Add([this] { Accept(); });
    if (BtnPrivacyPolicy) BtnPrivacyPolicy->onClick.Add([this] { OpenPrivacyPolicy(); });
}

void PopupGDPR::Accept() {
    // Accept is the only place here that restarts the clock, so a new way to close this popup must
    // do it too. The scale becomes 1, whatever it was before Start.
    engine::Time::SetTimeScale(1);
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::Consent,
                                                    [](auto& records) { records.UserData.SetIsAcceptGDPR(true); });
    Puzzle::GameServices::Current().Event("general_accept_gdpr");
    Hide();
}

void PopupGDPR::OpenPrivacyPolicy() {
    const auto& link = Puzzle::GameServices::Current().PolicyLink;
    // An unset entry and an empty address end alike: a warning, and no browser.
    const std::string address = link ? link() : std::string();
    if (address.empty()) {
        engine::Debug::LogWarning("No privacy-policy address is set");
        return;
    }
    engine::Application::OpenURL(address);
}

void PopupGDPR::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(DescText);
    map.Remap(BtnAccpet);
    map.Remap(BtnPrivacyPolicy);
}

}  // namespace Controllers
