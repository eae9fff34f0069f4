#pragma once
// The rate prompt's row of stars. Pressing star n lights stars 1 to n and switches the
// rest off; GetNumStar() is then n. Reset() switches every light off.
#include <vector>

#include "engine/core/component.h"
#include "game/services/prompts/star_rate.h"

namespace Controllers {

class Box5Star final : public engine::ComponentOf<Box5Star> {
public:
    std::vector<engine::Ref<StarRate>> ArrStar;  // in display order

    int GetNumStar() const { return _numStarRate; }
    void Reset();
    // Lights the stars before position `id` (1-based) and counts them.
    void HandleRating(int id);

    // Numbers the stars and wires their presses, when it first becomes active.
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    int _numStarRate = 0;
};

}  // namespace Controllers
