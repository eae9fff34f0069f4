#pragma once
// What the kit asks of the operating system: whether it is Android and at which SDK
// level, a runtime permission request, and the device id. DesktopDevicePlatform is the
// default.
#include <functional>
#include <string>
#include <string_view>

namespace Zeo::MOD {

class IDevicePlatform {
public:
    virtual ~IDevicePlatform() = default;
    virtual bool IsAndroid() const = 0;
    // The system's build version number; 0 off Android.
    virtual int AndroidSdkLevel() const = 0;
    // Exactly one of the two is called, later, on the main thread.
    virtual void RequestPermission(std::string_view permission, std::function<void()> granted,
                                   std::function<void()> denied) = 0;
    virtual std::string DeviceId() const = 0;
};

}  // namespace Zeo::MOD
