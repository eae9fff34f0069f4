#pragma once
// One network's mediation values for one ad type. The game ships on Android, so only
// `orderAndroid` (priority, lower first; 0 = not used) and `weightAndroid` (relative
// weight; 0 = not used) are read; desktop and headless runs read them too.
#include <cstdint>

namespace ZeoMobileAds {

struct AdTypeSettings {
    int32_t adType = 0;
    int32_t orderAndroid = 0;
    int32_t orderiOS = 0;
    int32_t orderWindows = 0;
    int32_t weightAndroid = 0;
    int32_t weightiOS = 0;
    int32_t weightWindows = 0;
    int32_t percentAndroid = 0;
    int32_t percentiOS = 0;
    int32_t percentWindows = 0;
};

}  // namespace ZeoMobileAds
