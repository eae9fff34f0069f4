#pragma once
// The developer tools' corner of the screen: the object the main controller knows as
// `inGameDebugObj`, holding a small debug button that opens PopupDebug and a frame-rate
// readout. The main controller shows or hides the object from the kit's switches when
// it starts; `content` (button and readout) is also kept hidden, every frame, while
// DebugAccess forbids it, which covers product builds and switches read after that.
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/common/base_controller.h"

namespace Controllers {

class InGameDebug final : public engine::ComponentOf<InGameDebug, BaseController> {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Button> debugButton;

    // Opens the debug popup of the main controller's popup owner.
    void OpenPopup();

    // Becomes the main controller's inGameDebugObj (when it has none) and wires the button.
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ApplyAccess();
};

}  // namespace Controllers
