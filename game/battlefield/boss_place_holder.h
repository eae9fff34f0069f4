#pragma once
// Marks where a boss stands in a hand-made test scene (under the battle controller's
// unit root); the battle controller in test mode creates boss `boss` there with these
// stats.
#include <string>

#include "engine/core/component.h"

namespace Puzzle {

class BossPlaceHolder : public engine::ComponentOf<BossPlaceHolder> {
public:
    int boss = 1;  // boss id, 1 to 5
    int health = 1000000;
    int dmg = 100;

    // "Boss-" followed by the id: what a scene builder names the marker.
    static std::string MarkerName(int bossId) { return "Boss-" + std::to_string(bossId); }
    // Names the marker after its boss.
    void Rename();
};

}  // namespace Puzzle
