#pragma once
// The first scene's controller: caps the frame rate at 60 when created, and one frame
// and 0.1 s after it first becomes active starts loading "Loading" in the background,
// replacing the first scene. The main controller beside it has started by then.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Controllers {

class BootController final : public engine::ComponentOf<BootController> {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float DELAY_BEFORE_LOADING = 0.1f;

    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadLoadingScene();
};

}  // namespace Controllers
