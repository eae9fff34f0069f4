#pragma once
// The loading state of a rewarded-video button: not pressable and animated
// ("Loading") from the moment its video is asked for until it ends. "PingPong" is
// the idle attention animation of buttons authored with `isPingPong`.
#include "engine/core/component.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"

namespace Components {

class ButtonAd final : public engine::ComponentOf<ButtonAd> {
public:
    static constexpr float LOAD_DONE_DELAY = 0.25f;
    static inline const int Loading = engine::Animator::StringToHash("Loading");
    static inline const int PingPong = engine::Animator::StringToHash("PingPong");

    engine::Ref<engine::ui::Button> button;
    bool isPingPong = false;
    engine::Ref<engine::Animator> _animator;

    void OnEnable() override;
    void SetLoading();
    // Leaves the loading state 0.25 s later, when the button is active in the scene.
    void SetLoadDone();
    void LoadDone();
    bool isLoading() const { return _isLoading; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine DelayLoadDone();
    bool _isLoading = false;
};

}  // namespace Components
