/*
 * Answers the hooks of FieldBase through the weakly held demonstration controller; without one,
 * input is ignored, saving does nothing and a merge creates no unit.
 */
#include "game/battlefield/field_fake.h"

#include "game/battlefield/unit.h"

namespace Puzzle {

std::function<void(const std::string& path, float volume)>& FieldFake::PlayOneShot() {
    static std::function<void(const std::string&, float)> hook;
    return hook;
}

bool FieldFake::IgnoresInput() const {
    const IFieldFakeHost* host = gameController.get();
    return !host || host->IsPlaying();
}

void FieldFake::SaveGrid() {
    if (IFieldFakeHost* host = gameController.get()) host->Save();
}

void FieldFake::MergeOnDrop(Unit& unit, PlaceBox* origin, PlaceBox& target) {
    // Level and race are read before the unit is destroyed, as the new unit is made from them:
    // level 2 gives 3.
    const int nextLevel = unit.level + 1;
    const Entity::Race race = unit.race;
    if (origin) origin->Reset();
    unit.Destroy();
    if (Unit* standing = target.currentUnit.get()) standing->Destroy();
    target.Reset();
    if (PlayOneShot()) PlayOneShot()("Audios/Merge", 1);

    // Both old units are destroyed by now, so with no host, or no unit from CreateUnit, the target
    // cell stays empty.
    IFieldFakeHost* host = gameController.get();
    if (!host) return;
    if (Unit* merged = host->CreateUnit(nextLevel, race, target.transform().position(), engine::Vector3(1, 1, 1),
                                        Entity::Team::Player))
        target.PlaceUnit(merged);
}

void FieldFake::RemapReferences(const engine::CloneMap& map) {
    FieldBase::RemapReferences(map);
    gameController.Remap(map);
}

}  // namespace Puzzle
