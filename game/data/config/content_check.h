#pragma once
// Checks the content the game reads beside its tables, as it will read it: the unit
// assets of both races and every level (content/Units/), the maps (content/Map/) and
// the tuning values (content/GameConfig.json: a JSON object whose members have the
// right kind and lie in their ranges; the game itself would log each fault and keep
// the default). Each fault is one line naming the file.
#include <string>
#include <vector>

namespace Consts {

class ContentCheck {
public:
    // Under the content root of engine::Resources.
    static std::vector<std::string> Run();
};

}  // namespace Consts
