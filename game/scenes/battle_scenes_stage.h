#pragma once
// What the level scenes and the demonstration share: the battlefield's camera and
// lights, the presentation cameras, the health-bar managers, the confetti, the fade
// panel, the effect templates, the UI canvas and its widgets, and the persistent
// content loaders a scene opened on its own must start.
//
// World layout (world units; the player looks along +z at the enemy):
//   player cells   x = (column - 2) * CONST::CELL_X, z = -4.5 (row 1), -3 (row 2), -1.5 (row 3)
//   enemy slots    x = (column - 2) * CONST::CELL_X, z = 2 (row 1), 3.5 (row 2), 5 (row 3)
// so the front lines (player row 3, enemy row 1) face each other 3.5 apart, Melee
// placed at the front by the automatic formation walk straight into the fight, and
// Rangers shoot from the back. The camera stands behind the player's side, close enough
// for the grid's pick ray (10 units) to reach every cell, looking down at 38 degrees
// with a field of view of 70: player rows at about 41 to 58 % of the screen height (all
// above the delete threshold of 35 %), enemy rows at 66 to 85 %, leaving the bottom
// quarter to the buttons and the delete zone.
//
// UI layout on the 1080 x 1920 canvas, bottom up:
//   y  70-270   [buy Melee: icon, price]   [FIGHT]   [buy Ranger: icon, price]
//   y 300-460   [Melee offer] [formation] [delete] [Ranger offer]
// with the cover behind both rows, the delete zone over the bottom 30 % in delete mode
// and its Done button where Fight stands.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/light.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Puzzle {
class BattleController;
class FieldEnemy;
class LevelBase;
}  // namespace Puzzle

namespace Scenes::BattleStage {

inline constexpr float kPlayerBackRowZ = -4.5f;
inline constexpr float kEnemyFrontRowZ = 2.0f;

// Cell i of the player's 3 x 5 grid (row = i / 5 from the back, column = i % 5).
engine::Vector3 PlayerCellPosition(int index);
// Slot i of the enemy formation (row = i / 5 from the front, column = i % 5).
engine::Vector3 EnemySlotPosition(int index);

// Builds the unit catalogue and the map loader (both persistent) when none runs yet.
void EnsureContentLoading();

struct Stage {
    engine::Camera* camera = nullptr;
    engine::Light* defaultLight = nullptr;
    engine::Light* highlightLight = nullptr;    // inactive
    engine::GameObject* blendCamera = nullptr;  // inactive
    engine::VirtualCamera* orbitCamera1 = nullptr;
    engine::VirtualCamera* orbitCamera2 = nullptr;
    engine::HealthBarManager* playerBars = nullptr;
    engine::HealthBarManager* enemyBars = nullptr;
    engine::GameObject* confetti = nullptr;  // inactive
    engine::ui::RectTransform* canvas = nullptr;
    engine::ui::RectTransform* panelLoader = nullptr;
    engine::GameObject* createUnitEffect = nullptr;  // template
    engine::GameObject* newUnitEffect = nullptr;     // template
};

// Camera, lights, presentation cameras, health bars, confetti, the ground below the
// battlefield, the UI canvas and the fade panel (on a canvas of its own, on top).
Stage BuildStage();

// The scene's "LevelBase" holding the stage's fade panel, confetti, effect templates,
// lights and cameras.
Puzzle::LevelBase* BuildLevelBase(const Stage& stage);
// The scene references every battle controller takes: the units' root, the enemy
// slots, the stage's health bars and the Fight button.
void WireBattleController(Puzzle::BattleController& game, engine::GameObject* units, Puzzle::FieldEnemy* fieldEnemy,
                          const Stage& stage, engine::ui::Button* fight);

// --- UI widgets (positions in canvas units; `anchor` is a point of the parent rect,
// which is also the widget's pivot) ---------------------------------------------------------
engine::ui::Image* Panel(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 anchor,
                         engine::Vector2 size, engine::Vector2 offset, const engine::Color& color);
engine::ui::Text* Caption(const std::string& name, engine::ui::RectTransform* parent, const std::string& text,
                          int fontSize, engine::Vector2 size, engine::Vector2 offset,
                          const engine::Color& color = engine::Color::White());
engine::ui::Button* ActionButton(const std::string& name, engine::ui::RectTransform* parent, engine::Vector2 anchor,
                                 engine::Vector2 size, engine::Vector2 offset, const engine::Color& color,
                                 const std::string& caption, int fontSize = 56);

}  // namespace Scenes::BattleStage
