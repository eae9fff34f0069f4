#pragma once
// A paged set of hint panels, full screen, turned with a previous and a next button:
// the first panel has no previous button, the last no next button. Nothing in the game
// opens it by itself; a scene's button does.
#include "engine/ui/scroll_snap.h"
#include "game/shell/popup_full_screen.h"

namespace Controllers {

class PopupHint final : public engine::ComponentOf<PopupHint, PopupFullScreen> {
public:
    engine::Ref<engine::ui::ScrollSnap> scrollSnap;

    // Shows and hides the two buttons for the visible panel.
    void OnPageChanged(int page);

    void ResetComponent() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
