#include "game/services/startup/device_utility.h"

#include <algorithm>
#include <cctype>

#include "engine/core/md5.h"
#include "game/services/startup/kit_services.h"

namespace Zeo::MOD {

std::string DeviceUtility::GetTestDeviceId() { return TestDeviceIdOf(KitServices::Device().DeviceId()); }

std::string DeviceUtility::TestDeviceIdOf(std::string_view deviceId) {
    std::string hex = Md5Hex(AsciiBytes(deviceId));
    // The parameter is unsigned because toupper is undefined for negative char values.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
    return hex;
}

std::string DeviceUtility::AsciiBytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // Skip one whole character: the lead byte and its continuation bytes.
        size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The chain above gives 3 for these bytes, which cannot start a character, so they are cut
        // back to 1.
        if (lead >= 0xF8) length = 1;
        size_t n = 1;
        while (n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        if (n != length) n = 1;  // a broken sequence: its lead byte alone
        out.push_back('?');
        i += n;
    }
    return out;
}

std::string DeviceUtility::Md5Hex(std::string_view bytes) { return engine::Md5Hex(bytes); }

}  // namespace Zeo::MOD
