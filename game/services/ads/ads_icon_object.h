#pragma once
// The small "ad" icon beside a rewarded offer: shown exactly when the placement's
// switch is on (the offer then needs a video).
#include <string_view>

#include "engine/core/component.h"

namespace ZeoMobileAds {

class AdsIconObject final : public engine::ComponentOf<AdsIconObject> {
public:
    void CheckPosition(std::string_view position);
};

}  // namespace ZeoMobileAds
