/*
 * Stores whether a level marker is cleared and dresses its image to match.
 */
#include "game/shell/level_status.h"

namespace Components {

void LevelStatus::SetStatus(bool cleared) {
    _cleared = cleared;
    // The state is already stored, so isCleared() is right even without an image.
    if (!image) return;
    image->SetSprite(cleared ? clearedImage : unclearedImage);
    image->SetColor(cleared ? clearedColor : unclearedColor);
}

void LevelStatus::RemapReferences(const engine::CloneMap& map) { map.Remap(image); }

}  // namespace Components
