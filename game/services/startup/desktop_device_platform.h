#pragma once
// The device platform of a desktop: Android only when the engine's platform says so, no
// runtime permissions (a request is denied: there is no dialog to ask with), and the
// machine's id from /etc/machine-id as the device id (empty when unreadable).
#include <filesystem>

#include "game/services/startup/i_device_platform.h"

namespace Zeo::MOD {

class DesktopDevicePlatform final : public IDevicePlatform {
public:
    explicit DesktopDevicePlatform(std::filesystem::path machineIdFile = "/etc/machine-id")
        : machineIdFile_(std::move(machineIdFile)) {}

    bool IsAndroid() const override;
    int AndroidSdkLevel() const override { return 0; }
    void RequestPermission(std::string_view permission, std::function<void()> granted,
                           std::function<void()> denied) override;
    std::string DeviceId() const override;

private:
    std::filesystem::path machineIdFile_;
};

}  // namespace Zeo::MOD
