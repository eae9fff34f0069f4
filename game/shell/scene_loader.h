#pragma once
// Loads the scenes named in `additiveScenes` beside its own, in order, one a frame,
// when it first becomes active. Empty names are skipped.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Controllers {

class SceneLoader final : public engine::ComponentOf<SceneLoader> {
public:
    std::vector<std::string> additiveScenes;  // set in the scene

    void Start() override;

private:
    engine::Routine LoadAll();
};

}  // namespace Controllers
