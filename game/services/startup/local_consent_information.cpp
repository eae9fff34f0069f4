#include "game/services/startup/local_consent_information.h"

#include "game/services/startup/kit_main_thread.h"

namespace Zeo::MOD {
namespace {

constexpr const char* kNoForm = "no consent form is available in this build";

void Answer(IConsentInformation::Completed completed, std::optional<std::string> error) {
    KitMainThread::Post([completed = std::move(completed), error = std::move(error)] {
        if (completed) completed(error);
    });
}

}  // namespace

void LocalConsentInformation::Update(const ConsentRequestParameters& request, Completed completed) {
    lastRequest_ = request;
    // The status changes at once, before the callback runs, so the callback already reads the new
    // value.
    status_ = formRequired_ ? ConsentStatus::Required : ConsentStatus::NotRequired;
    Answer(std::move(completed), std::nullopt);
}

void LocalConsentInformation::LoadAndShowConsentFormIfRequired(Completed completed) {
    Answer(std::move(completed),
           status_ == ConsentStatus::Required ? std::optional<std::string>(kNoForm) : std::nullopt);
}

void LocalConsentInformation::LoadForm(Completed completed) {
    Answer(std::move(completed), formRequired_ ? std::optional<std::string>(kNoForm) : std::nullopt);
}

}  // namespace Zeo::MOD
