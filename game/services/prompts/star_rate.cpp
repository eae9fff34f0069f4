/*
 * Switches one star's light by activating its image's object. Awake finds the parts, and the other
 * methods work through _starLight, doing nothing or reading as unlit when it is missing.
 */
#include "game/services/prompts/star_rate.h"

#include "engine/core/game_object.h"

namespace Controllers {

void StarRate::Awake() {
    _button = gameObject()->GetComponent<engine::ui::Button>();
    if (transform().childCount() > 0)
        _starLight = transform().GetChild(0)->gameObject()->GetComponent<engine::ui::Image>();
}

void StarRate::Start() { SetDisable(); }

void StarRate::SetActive() { SetLight(true); }

void StarRate::SetDisable() { SetLight(false); }

void StarRate::SetLight(bool lit) {
    if (engine::ui::Image* light = _starLight.get()) light->gameObject()->SetActive(lit);
}

bool StarRate::IsLit() const {
    const engine::ui::Image* light = _starLight.get();
    // Reads the light's own active flag, the same one SetLight writes.
    return light && light->gameObject()->activeSelf();
}

void StarRate::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_button);
    map.Remap(_starLight);
}

}  // namespace Controllers
