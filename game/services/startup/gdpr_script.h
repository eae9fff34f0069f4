#pragma once
// The consent-form flow, placed in a scene; it runs when its scene starts. Its outcome
// is ZeoData::OnGDPRDone.
//
// Done before ("ZeoDoneGDPR" = 1): OnGDPRDone at once. Otherwise the game clock stops
// (time scale 0); without internet it resumes at once (nothing stored: the flow runs
// again next time); with internet the consent service updates the consent
// information (debug geography EEA, this device as a test device when
// `enableTestAllDevice`), shows the form when required, and then: OnGDPRDone, the
// clock resumes, "ZeoDoneGDPR" = 1 (also after service errors), and the form is loaded
// in the background.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace Zeo::MOD {

class GDPRScript final : public engine::ComponentOf<GDPRScript> {
public:
    bool enableTestAllDevice = false;

    // True when the consent status is obtained or not required.
    static bool CanRequestAds();
    // This device's consent test id when `enableTestAllDevice`, else "".
    std::string GetDeviceID() const;
    void PauseGame();
    // Raises OnGDPRDone and resumes the game clock.
    void ResumeGame();

    void Start() override;

private:
    void OnConsentInfoUpdated(const std::optional<std::string>& error);
    void Complete();

    bool _completed = false;
};

}  // namespace Zeo::MOD
