#pragma once
// The consent service of a build without a consent form provider: an update answers
// "not required", unless the mod settings ask for the form (`consentFormRequired`),
// in which case it answers "required" and every attempt to load or show the form fails
// with an error (there is no form to show).
#include "game/services/startup/i_consent_information.h"

namespace Zeo::MOD {

class LocalConsentInformation final : public IConsentInformation {
public:
    explicit LocalConsentInformation(bool formRequired) : formRequired_(formRequired) {}

    void Reset() override { status_ = ConsentStatus::Unknown; }
    ConsentStatus Status() const override { return status_; }
    void Update(const ConsentRequestParameters& request, Completed completed) override;
    void LoadAndShowConsentFormIfRequired(Completed completed) override;
    void LoadForm(Completed completed) override;

    const ConsentRequestParameters& lastRequest() const { return lastRequest_; }

private:
    bool formRequired_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentRequestParameters lastRequest_;
};

}  // namespace Zeo::MOD
