#pragma once
// The catalogue of unit kinds: loads the templates of both player races once per run,
// one at a time and asynchronously, keeps them in level order, holds the stat record
// of every race and level, and decides whether two units may merge.
//
// It survives scene changes and is reached through Instance(). Everything that creates
// units waits for IsLoadSuccess() before asking for templates. Its log lines carry the
// tag "[Unit] ", at the debug level.
//
// Templates load by resource path through the template registry (game/scenes); a path
// whose resource is missing or is not a unit is logged and skipped.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_stat.h"
#include "game/common/race.h"

namespace Puzzle {

class UnitManager : public engine::ComponentOf<UnitManager> {
public:
    // Index = level. Set in the scene (Scenes::BuildUnitManager reads them from content).
    std::vector<Data::UnitStat> RangerStat;
    std::vector<Data::UnitStat> MeleeStat;
    // Loaded templates, in load order (= level order).
    std::vector<engine::Ref<Unit>> RangerList;
    std::vector<engine::Ref<Unit>> MeleeList;

    // "Units/Melee 1" ... "Units/Melee 11", "Units/Ranger 1" ... "Units/Ranger 11".
    const std::array<std::string, 11> meleePaths = MakePaths("Melee");
    const std::array<std::string, 11> rangerPaths = MakePaths("Ranger");

    // The catalogue of the running engine; none before one is created.
    static UnitManager* Instance();

    bool IsLoadSuccess() const { return _isLoadSuccess; }

    // The first template of that race whose level and race match; none for levels
    // outside 0..11, for no match, and for any race but Melee and Ranger.
    Unit* GetUnit(int level, Entity::Race race) const;
    // The record at position `level` of the race's list; none outside it and for Boss.
    const Data::UnitStat* GetUnitStat(int level, Entity::Race race) const;
    // Both levels 0..9 and equal, both races equal and Melee or Ranger.
    static bool CanMerge(const Unit* unit1, const Unit* unit2);

    // The loading routine; runs once per catalogue (a second start does nothing).
    engine::Routine LoadUnits();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::array<std::string, 11> MakePaths(const char* race);
    engine::Routine LoadList(const std::array<std::string, 11>& paths, std::vector<engine::Ref<Unit>>& list);
    static void Log(const std::string& message);

    bool _recruited = false;
    bool _isLoadSuccess = false;
};

}  // namespace Puzzle
