#pragma once
// The HUD's level-progress strip: one marker per level of the current section
// (GameConfig::levelsPerSection, 10 by default) between the icons of the current and the
// next map. With L = UserData.CurrentLevel and n levels per section, the section is
// L / n, the left icon is map `section`'s, the right one map `section + 1`'s, and
// marker i is cleared exactly when i < L mod n.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/shell/level_status.h"

namespace Components {

class LevelProgress final : public engine::ComponentOf<LevelProgress> {
public:
    engine::Ref<engine::ui::Image> leftTheme;
    engine::Ref<engine::ui::Image> rightTheme;
    engine::Ref<engine::Transform> levels;         // parent of the markers
    engine::Ref<LevelStatus> levelStatusTemplate;  // one marker, instantiated per level
    std::vector<engine::Ref<LevelStatus>> _levelStatusList;

    // Makes the markers (again: earlier ones are removed).
    void Init();
    void UpdateProgress();

    // How many markers of a section are cleared at level index `level`.
    static int ClearedCount(int level, int levelsPerSection);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components
