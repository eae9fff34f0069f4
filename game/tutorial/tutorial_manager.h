#pragma once
// The tutorials of a level scene, set in the scene, and the one way to start them by
// level: CheckTutorial(level) runs, in list order, every tutorial whose id is that level
// index (two with the same id both get Run). Belongs to its scene: Instance() is the
// manager of the loaded level scene, none once it is gone.
#include <vector>

#include "engine/core/component.h"
#include "game/tutorial/tutorial.h"

namespace Tutorial {

class TutorialManager final : public engine::ComponentOf<TutorialManager> {
public:
    static TutorialManager* Instance();

    std::vector<engine::Ref<Tutorial>> tutorials;

    void CheckTutorial(int currentLevel);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Tutorial
