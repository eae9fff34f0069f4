#pragma once
// The reduced grid of the demonstration battle: the player's grid (field_base.h)
// without the pick-up pose and delete mode, whose merge creates the next level at once
// through the demonstration controller (no unlock check), playing "Audios/Merge".
#include <functional>
#include <string>

#include "game/battlefield/field_base.h"
#include "game/battlefield/field_fake_host.h"
#include "game/battlefield/field_host.h"

namespace Puzzle {

class FieldFake : public engine::ComponentOf<FieldFake, FieldBase> {
public:
    // The demonstration controller; it sets itself here. Without one the grid takes no
    // input.
    HostRef<IFieldFakeHost> gameController;

    // Sound hook: plays a clip by path at a volume. Empty until the audio controller
    // exists; a merge plays "Audios/Merge" through it.
    static std::function<void(const std::string& path, float volume)>& PlayOneShot();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    bool IgnoresInput() const override;
    void SaveGrid() override;
    void MergeOnDrop(Unit& unit, PlaceBox* origin, PlaceBox& target) override;
};

}  // namespace Puzzle
