#pragma once
// The consent form service as the consent flow (GDPRScript) uses it. Completions come
// later, on the main thread, with an error text or none. LocalConsentInformation is the
// default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zeo::MOD {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    DebugGeography Geography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

class IConsentInformation {
public:
    using Completed = std::function<void(const std::optional<std::string>& error)>;

    virtual ~IConsentInformation() = default;
    virtual void Reset() = 0;
    virtual ConsentStatus Status() const = 0;
    virtual void Update(const ConsentRequestParameters& request, Completed completed) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Completed completed) = 0;
    virtual void LoadForm(Completed completed) = 0;
};

}  // namespace Zeo::MOD
