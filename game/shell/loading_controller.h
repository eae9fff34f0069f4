#pragma once
// The loading scene: a progress bar and a text while "Game" loads in the background,
// the consent popup when the remote switch asks for it and the player has not
// consented, and "Game" activated once its load has reached its last stage and the
// remote fetch is done.
//
// The text reads "Loading...", then the percentage ("{0:n0}%"), and "Waiting Data..."
// once the bar has stood at 100 % for ten cycles of the load routine (a cycle is
// 0.02 s plus one frame) while the fetch is still under way.
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/common/base_controller.h"

namespace Controllers {

class PopupGDPR;

class LoadingController final : public engine::ComponentOf<LoadingController, BaseController> {
public:
    static constexpr const char* NEXT_SCENE = "Game";

    engine::Ref<engine::ui::Text> loadingText;  // optional
    engine::Ref<engine::ui::Slider> sliderBar;  // 0 to 1
    engine::Ref<Controllers::PopupGDPR> PopupGDPR;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The text for a cycle: the whole percentage of `progress` (0 to 1).
    static std::string PercentText(float progress);

private:
    engine::Routine LoadRoutine();

    bool _allTaskLoadDone = false;
    bool _callLoadNextScene = false;
    float _tickWaitData = 0;
};

}  // namespace Controllers
