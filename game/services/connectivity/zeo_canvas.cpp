/*
 * Points a cloned canvas at its own veil and toast, not the template's.
 */
#include "game/services/connectivity/zeo_canvas.h"

#include "engine/core/game_object.h"

namespace ZeoPlugins {

void ZeoCanvas::RemapReferences(const engine::CloneMap& map) {
    map.Remap(PopupLoading);
    map.Remap(goToastNoVideo);
}

}  // namespace ZeoPlugins
