/*
 * Runs the consent flow at scene start with the game clock stopped while the service is asked.
 * Start either finishes at once or hands over to service callbacks, which lead through
 * OnConsentInfoUpdated to Complete, where the flow is marked as done. What must outlast the run is
 * kept in ZeoData's flags.
 */
#include "game/services/startup/gdpr_script.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/network_reachability.h"
#include "game/services/startup/device_utility.h"
#include "game/services/startup/kit_services.h"
#include "game/services/startup/zeo_data.h"

namespace Zeo::MOD {

bool GDPRScript::CanRequestAds() {
    const ConsentStatus status = KitServices::Consent().Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

std::string GDPRScript::GetDeviceID() const { return enableTestAllDevice ? DeviceUtility::GetTestDeviceId() : ""; }

void GDPRScript::PauseGame() { engine::Time::SetTimeScale(0); }

void GDPRScript::ResumeGame() {
    // Listeners run while the time scale is still 0; the clock restarts after them.
    ZeoData::OnGDPRDone().Invoke();
    engine::Time::SetTimeScale(1);
}

void GDPRScript::Start() {
    if (ZeoData::IsDoneGDPR()) {
        ZeoData::OnGDPRDone().Invoke();
        return;
    }
    IConsentInformation& consent = KitServices::Consent();
    if (ZeoData::HasResetGDPR()) {
        // Clearing the flag makes one reset request act once, not at each later start.
        ZeoData::ClearResetGDPR();
        engine::Debug::Log("[GDPR] The stored consent is reset");
        consent.Reset();
    }
    // From here on the flow has to end in ResumeGame, or the time scale stays at 0.
    PauseGame();
    if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) {
        ResumeGame();
        return;
    }
    ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    request.Geography = DebugGeography::EEA;
    request.TestDeviceHashedIds = {GetDeviceID()};
    const engine::Ref<GDPRScript> self(this);
    // The answer comes in a later frame, so the script is looked up again and skipped if it is
    // gone.
    consent.Update(request, [self](const std::optional<std::string>& error) {
        if (GDPRScript* script = self.get()) script->OnConsentInfoUpdated(error);
    });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<std::string>& error) {
    IConsentInformation& consent = KitServices::Consent();
    const ConsentStatus status = consent.Status();
    // Unknown and Required go on to the form step; an error ends the flow without one.
    if (error || status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired) return Complete();
    const engine::Ref<GDPRScript> self(this);
    // The error is ignored, so a form that fails to show still completes the flow.
    consent.LoadAndShowConsentFormIfRequired([self](const std::optional<std::string>&) {
        if (GDPRScript* script = self.get()) script->Complete();
    });
}

void GDPRScript::Complete() {
    // A repeated callback must not raise OnGDPRDone or restart the clock again.
    if (_completed) return;
    _completed = true;
    ResumeGame();
    ZeoData::SetDoneGDPR(true);
    // Ready for a later change of mind; whatever goes wrong here is of no consequence.
    KitServices::Consent().LoadForm([](const std::optional<std::string>&) {});
}

}  // namespace Zeo::MOD
