#pragma once
// The full-screen "video" of the simulated ad network: a dark screen above every other
// canvas with the network's name, a countdown to the reward, a close button and a
// "Learn more" button. The SDK drives it; the overlay only shows and reports presses.
//
// Scene objects (by name): "SimRewardedVideo" (the canvas), "title", "countdown",
// "closeButton", "learnMoreButton".
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ZeoMobileAds::Sim {

class SimVideoOverlay final : public engine::ComponentOf<SimVideoOverlay> {
public:
    static constexpr const char* OBJECT_NAME = "SimRewardedVideo";
    static constexpr int SORTING_ORDER = 32000;

    // Builds the overlay as a new root object (kept across scene loads while it shows).
    static SimVideoOverlay* Create(const std::string& networkName);

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> learnMoreButton;

    std::function<void()> onClose;
    std::function<void()> onLearnMore;

    // Seconds left before the reward; 0 or less shows that the reward is earned.
    void ShowRemaining(float seconds);
};

}  // namespace ZeoMobileAds::Sim
