#pragma once
// The device's consent test id: the device id text as one byte per character
// (characters above 127 become '?'), its MD5 digest in hexadecimal, upper case. The
// device id comes from the device platform (on a desktop, /etc/machine-id).
#include <string>
#include <string_view>

namespace Zeo::MOD {

class DeviceUtility {
public:
    static std::string GetTestDeviceId();
    // The same for a given device id (UTF-8 text; an invalid byte counts as one '?').
    static std::string TestDeviceIdOf(std::string_view deviceId);
    // One byte per character of the UTF-8 text.
    static std::string AsciiBytes(std::string_view utf8);
    // MD5 of the bytes in lower-case hexadecimal.
    static std::string Md5Hex(std::string_view bytes);
};

}  // namespace Zeo::MOD
