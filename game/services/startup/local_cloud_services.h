#pragma once
// The embedded cloud service: its analytics, remote configuration and push messaging
// are the kit's local clients, which need nothing from the device, so the check answers
// Available (in the next frame).
#include "game/services/startup/i_cloud_services.h"

namespace Zeo::MOD {

class LocalCloudServices final : public ICloudServices {
public:
    std::string Name() const override { return "Cloud Services"; }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
};

}  // namespace Zeo::MOD
