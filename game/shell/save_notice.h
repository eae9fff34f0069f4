#pragma once
// Tells the player, in the game, when progress is not being saved: while the preference
// store's writes fail (a full disk, a read-only data folder), a small notice
// (`progressNotSaved`) stays near the top of the screen over every scene; it goes as
// soon as a write works again (the store keeps trying on its own). It shows once per
// spell of failing, however many writes fail meanwhile, and takes no presses.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Controllers {

class SaveNotice final : public engine::ComponentOf<SaveNotice> {
public:
    engine::Ref<engine::GameObject> progressNotSaved;

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Show(bool shown);
    bool shown_ = false;
};

}  // namespace Controllers
