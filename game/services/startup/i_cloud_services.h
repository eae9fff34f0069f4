#pragma once
// The cloud service's start-up check: can its dependencies run on this device? The
// answer comes later, on the main thread. LocalCloudServices is the default.
#include <functional>
#include <string>

namespace Zeo::MOD {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* ToString(DependencyStatus status);

class ICloudServices {
public:
    virtual ~ICloudServices() = default;
    // The service's name, as start-up messages give it.
    virtual std::string Name() const = 0;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

}  // namespace Zeo::MOD
