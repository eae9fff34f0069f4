#pragma once
// Gives every button of the game its press animation (ButtonPressScale): the ones that
// exist when this starts and those of every scene loaded after. Lives on a persistent
// object (the popup canvas). Buttons made later inside a scene get none unless their
// template had one.
#include "engine/core/component.h"

namespace Components {

class ButtonPressScaleInstaller final : public engine::ComponentOf<ButtonPressScaleInstaller> {
public:
    void Start() override;
    void OnDestroy() override;

private:
    int _sceneLoadedListener = 0;
};

}  // namespace Components
