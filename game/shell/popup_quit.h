#pragma once
// The question asked before the game closes: Esc (or a phone's back key) with no popup
// open shows it. `BtnQuit` ("QUIT") ends the game the way closing its window does;
// the framework's `BtnClose` ("STAY"), or Esc again, closes the question and play goes on.
#include "engine/ui/button.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupQuit final : public engine::ComponentOf<PopupQuit, PopupBase> {
public:
    engine::Ref<engine::ui::Button> BtnQuit;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
