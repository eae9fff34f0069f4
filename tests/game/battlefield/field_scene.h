#pragma once
// A tiny level for grid tests: a main camera looking straight down on a 3 x 5 grid of
// cells, a battle-controller stand-in that records what the grid asks of it, units made
// of a collider and an animator, and helpers that drive touch 0 frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/field.h"
#include "game/battlefield/field_fake.h"
#include "game/battlefield/place_box.h"
#include "game/battlefield/unit.h"
#include "game/common/const.h"
#include "game/data/records/data_manager.h"
#include "tests/support/game_engine.h"

namespace kestrel::test {

using Puzzle::UnitEntity;
using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

// Cell i of the test grid: column i % 5, row i / 5.
inline engine::Vector3 CellPosition(int i) {
    const int column = i % 5, row = i / 5;
    return {static_cast<float>(column - 2) * CONST::CELL_X, 0, static_cast<float>(-row) * CONST::CELL_Z};
}

inline Puzzle::Unit* MakeUnit(int level, Race race, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(race == Race::Melee ? "Melee" : "Ranger");
    go->SetTag("Player");
    go->SetLayer(Puzzle::Unit::UnitLayer());
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.5f, 0});
    box->SetSize({0.8f, 1, 0.8f});
    auto* unit = go->AddComponent<Puzzle::Unit>();
    unit->level = level;
    unit->race = race;
    unit->animator = go->AddComponent<engine::Animator>();
    return unit;
}

// What the grid asks of the battle controller, recorded. Save() writes the grid into
// the saved game the way the battle controller does.
template <class Grid>
struct HostRecord {
    struct Created {
        int level;
        Race race;
        engine::Vector3 position;
        Team team;
        bool isMerge;
    };
    bool playing = false;
    int saves = 0;
    int buttonUpdates = 0;
    std::vector<Created> created;
    std::vector<std::pair<int, Race>> newUnits;
    engine::Ref<Grid> grid;

    void SaveGrid() {
        ++saves;
        auto& units = Puzzle::Data::DataManager::Instance().SaveGameData.Units;
        units.clear();
        if (!grid) return;
        for (const auto& box : grid->placeableBoxes)
            if (box && box->currentUnit) units[box->index] = {box->currentUnit->level, box->currentUnit->race};
    }
    Puzzle::Unit* Create(int level, Race race, engine::Vector3 position, Team team, bool isMerge) {
        created.push_back({level, race, position, team, isMerge});
        return MakeUnit(level, race, position);
    }
};

class HostProbe : public engine::ComponentOf<HostProbe>, public Puzzle::IFieldHost {
public:
    HostRecord<Puzzle::Field> record;
    bool IsPlaying() const override { return record.playing; }
    void Save() override { record.SaveGrid(); }
    Puzzle::Unit* CreateUnit(int level, Race race, engine::Vector3 position, engine::Vector3, Team team,
                             bool isMerge) override {
        return record.Create(level, race, position, team, isMerge);
    }
    void UpdateButtonStatus() override { ++record.buttonUpdates; }
    void CreateNewUnit(int level, Race race, Puzzle::PlaceBox* gridBox) override {
        record.newUnits.push_back({level, race});
        newUnitBox = gridBox;
    }
    engine::Ref<Puzzle::PlaceBox> newUnitBox;
};

class FakeHostProbe : public engine::ComponentOf<FakeHostProbe>, public Puzzle::IFieldFakeHost {
public:
    HostRecord<Puzzle::FieldFake> record;
    bool IsPlaying() const override { return record.playing; }
    void Save() override { record.SaveGrid(); }
    Puzzle::Unit* CreateUnit(int level, Race race, engine::Vector3 position, engine::Vector3, Team team) override {
        return record.Create(level, race, position, team, false);
    }
};

// The scene: camera 8 units above (within the pick ray's 10) the grid's middle, looking down (screen up = +z).
template <class Grid, class Host>
class GridScene : public ::testing::Test {
protected:
    GridScene() {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 8, -1.5f});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<engine::Camera>();

        engine::GameObject* gridObject = engine::GameObject::Create("Field");
        grid = gridObject->AddComponent<Grid>();
        for (int i = 0; i < 15; ++i) {
            engine::GameObject* cell =
                engine::GameObject::Create("Cell " + std::to_string(i), &gridObject->transform());
            cell->transform().SetPosition(CellPosition(i));
            auto* box = cell->AddComponent<Puzzle::PlaceBox>();
            box->index = i;
            box->renderer = cell->AddComponent<engine::MeshRenderer>();
            grid->placeableBoxes.push_back(box);
        }
        host = engine::GameObject::Create("GameController")->template AddComponent<Host>();
        host->record.grid = grid;
        grid->gameController = host;
        Puzzle::Data::DataManager::Instance().SaveGameData.Units.clear();
        eng.RunFrames(1);
    }

    Puzzle::PlaceBox& Cell(int i) { return *grid->placeableBoxes[static_cast<size_t>(i)]; }

    // A unit standing on cell i, recorded in the saved grid.
    Puzzle::Unit* Put(int i, int level, Race race) {
        Puzzle::Unit* unit = MakeUnit(level, race, CellPosition(i));
        Cell(i).PlaceUnit(unit);
        Puzzle::Data::DataManager::Instance().SaveGameData.Units[i] = {level, race};
        return unit;
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const { return engine::Vector2(camera->WorldToScreenPoint(world)); }
    // Where a finger presses to touch the unit standing on cell i.
    engine::Vector2 OnCell(int i) const { return ScreenOf(CellPosition(i) + engine::Vector3(0, 1, 0)); }

    void Press(engine::Vector2 p) {
        eng.input().ReportPointer(true, p);
        eng.RunFrames(1);
    }
    void MoveTo(engine::Vector2 p, int frames = 1) {
        eng.input().ReportPointerPosition(p);
        eng.RunFrames(frames);
    }
    void Release() {
        eng.input().ReportPointer(false, eng.input().pointerPosition());
        eng.RunFrames(1);
    }
    // Press on `from`, slide to `to` over a few frames, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        Press(from);
        for (int i = 1; i <= 4; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
        MoveTo(to, 2);
        Release();
    }
    void DragCell(int from, int to) { Drag(OnCell(from), ScreenOf(CellPosition(to))); }
    // Press on `from`, go straight to `to` (passing over nothing), release there.
    void Jump(engine::Vector2 from, engine::Vector2 to) {
        Press(from);
        MoveTo(to, 2);
        Release();
    }

    GameEngine eng;
    engine::Camera* camera = nullptr;
    Grid* grid = nullptr;
    Host* host = nullptr;
};

// An environment manager that loads nothing and lists one map with the given frames.
inline Puzzle::EnvironmentManager* MakeLoadedMaps(std::string idle, std::string selected) {
    engine::GameObject* go = engine::GameObject::Create("EnvironmentManager");
    go->SetActive(false);
    auto* maps = go->AddComponent<Puzzle::EnvironmentManager>();
    maps->mapPaths.fill("");
    auto map = std::make_shared<Puzzle::MapData>();
    map->id = 1;
    map->battleFrameIdle = std::move(idle);
    map->battleFrameSelected = std::move(selected);
    maps->mapReference.push_back(map);
    go->SetActive(true);
    return maps;
}

}  // namespace kestrel::test
