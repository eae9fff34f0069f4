/*
 * Lays out a small battle by hand: the stage, placeholders for both teams, a grid of six cells, a
 * plain ground and a Fight button. The player's markers and the grid's boxes take their places
 * from the same DemoCellPosition, so each marker starts on a cell. The enemies stand at fixed
 * points and are listed in the FieldEnemy. The battle controller comes last, because it is wired
 * to the objects made before it.
 */
#include "game/scenes/demo_scene.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/battle/game_fake_controller.h"
#include "game/battlefield/enemy_place_holder.h"
#include "game/battlefield/field_enemy.h"
#include "game/battlefield/field_fake.h"
#include "game/battlefield/place_box.h"
#include "game/battlefield/player_place_holder.h"
#include "game/common/const.h"
#include "game/scenes/battle_scenes_stage.h"

namespace Scenes {

using engine::GameObject;
using engine::Vector3;
using Puzzle::Entity::Race;
using namespace BattleStage;

namespace {

constexpr int kColumns = 3;
constexpr float kBackRowZ = -3.0f;

// Cells count from left to right, back row first, with the middle column at x 0. Index 4 gives
// column 1 and row 1, so x 0 and z -3 plus one CELL_Z. Valid for 0 to kDemoCells - 1.
Vector3 DemoCellPosition(int index) {
    const int column = index % kColumns;
    const int row = index / kColumns;
    return {static_cast<float>(column - 1) * CONST::CELL_X, 0, kBackRowZ + static_cast<float>(row) * CONST::CELL_Z};
}

Puzzle::FieldFake* BuildFieldFake() {
    GameObject* root = GameObject::Create("FieldFake");
    auto* field = root->AddComponent<Puzzle::FieldFake>();
    for (int i = 0; i < kDemoCells; ++i) {
        GameObject* cell = GameObject::Create("PlaceBox " + std::to_string(i), &root->transform());
        // Raised slightly so the frame does not lie in one plane with the ground, which sits at
        // -0.02.
        cell->transform().SetPosition(DemoCellPosition(i) + Vector3(0, 0.01f, 0));
        auto* box = cell->AddComponent<Puzzle::PlaceBox>();
        // Equals the box's position in placeableBoxes, since the boxes are appended in the same
        // order.
        box->index = i;
        auto* frame = cell->AddComponent<engine::MeshRenderer>();
        frame->mesh = engine::PrimitiveType::Plane;
        frame->size = {0.092f, 1, 0.13f};
        box->renderer = frame;
        field->placeableBoxes.push_back(box);
    }
    return field;
}

void Enemy(GameObject* units, Puzzle::FieldEnemy* slots, int level, Race race, Vector3 at) {
    GameObject* marker = GameObject::Create("Enemy", &units->transform());
    marker->transform().SetPosition(at);
    auto* holder = marker->AddComponent<Puzzle::EnemyPlaceHolder>();
    // The entity is set before Rename so that the holder already has its level and race at that
    // call.
    holder->entity = {level, race};
    holder->Rename();
    slots->boxes.push_back(marker);
}

// Unlike Enemy, this adds the marker to no list; it can be reached as a child of `units`.
void Player(GameObject* units, int level, Race race, int cell) {
    GameObject* marker = GameObject::Create("Player", &units->transform());
    marker->transform().SetPosition(DemoCellPosition(cell));
    auto* holder = marker->AddComponent<Puzzle::PlayerPlaceHolder>();
    holder->entity = {level, race};
    holder->Rename();
}

}  // namespace

void BuildDemoScene() {
    // Needed when the scene is opened on its own, with no earlier scene to start loading the unit
    // catalogue.
    EnsureContentLoading();
    const Stage stage = BuildStage();

    GameObject* units = GameObject::Create("Units");
    auto* fieldEnemy = GameObject::Create("FieldEnemy")->AddComponent<Puzzle::FieldEnemy>();
    Enemy(units, fieldEnemy, 0, Race::Melee, {-1, 0, 2});
    Enemy(units, fieldEnemy, 0, Race::Melee, {1, 0, 2});
    Enemy(units, fieldEnemy, 0, Race::Ranger, {0, 0, 3.5f});
    // Cells 3 and 4 are neighbours in the front row, a pair of equal level and race that can be
    // merged; cell 1 is in the back row, straight behind cell 4.
    Player(units, 0, Race::Melee, 3);
    Player(units, 0, Race::Melee, 4);
    Player(units, 0, Race::Ranger, 1);
    Puzzle::FieldFake* field = BuildFieldFake();

    // No map is placed for a demonstration: a plain meadow under the battle.
    GameObject* meadow = GameObject::Create("Meadow");
    meadow->transform().SetPosition({0, -0.02f, 0});
    auto* grass = meadow->AddComponent<engine::MeshRenderer>();
    grass->mesh = engine::PrimitiveType::Plane;
    grass->size = {1.4f, 1, 2.4f};
    grass->material().SetColor({0.42f, 0.7f, 0.33f, 1});

    Caption("DemoTitle", stage.canvas, "MERGE YOUR TWIN UNITS, THEN FIGHT", 44, {1000, 80}, {0, 820});
    engine::ui::Button* fight =
        ActionButton("fightButton", stage.canvas, {0.5f, 0}, {360, 200}, {0, 70}, {0.96f, 0.62f, 0.1f, 1}, "FIGHT", 72);

    BuildLevelBase(stage);

    auto* game = GameObject::Create("GameFakeController")->AddComponent<Puzzle::GameFakeController>();
    // Wiring takes the units, the enemy field, the stage and the button, so it has to follow their
    // creation. The grid is set separately below.
    WireBattleController(*game, units, fieldEnemy, stage, fight);
    game->field = field;
}

}  // namespace Scenes
