/*
 * Builds the parts that battle scenes share and hands them out in a Stage. BuildStage makes the
 * cameras, lights, ground, health bars and confetti first, then the UI canvas, the fade panel and
 * the win banner, and last fetches the two unit effect templates. BuildLevelBase and
 * WireBattleController then copy the Stage's pointers into the components that run the battle. The
 * remaining functions turn cell indices into positions, create content managers that do not exist
 * yet, and make panels, captions and buttons.
 */
#include "game/scenes/battle_scenes_stage.h"

#include <nlohmann/json.hpp>

#include "engine/content/template_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera_blend.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "game/battle/battle_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/camera_shake.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/const.h"
#include "game/scenes/map_templates.h"
#include "game/scenes/unit_templates.h"
#include "game/screen/banner_pop.h"
#include "game/shell/shell_ui.h"

namespace Scenes::BattleStage {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

// Columns per row for both armies. The cell formulas subtract 2 to centre a row on x = 0, which
// holds only for five columns, so change them together.
constexpr int kRowLength = 5;
constexpr int kUiSortingOrder = 0;
// Above the UI canvas, so the fade covers it; the win banner takes the next order up, 51.
constexpr int kFadeSortingOrder = 50;
// The fade panel is an opening in a black surround: this size at rest, 20 times it when
// open, nothing when closed.
constexpr float kFadeOpening = 160;
// The level camera frames both armies' outer columns for this screen shape and any wider.
constexpr float kLevelCameraAspect = 0.75f;
// Looking down this far leaves the top bar clear of a boss and the bottom panel clear of the grid.
constexpr float kLevelCameraPitch = 35;
// Reach of each dark sheet beyond the opening, in canvas units. It has to exceed the distance to
// the screen's edge even when the opening has shrunk to nothing, or the field would show past the
// sheets.
constexpr float kFadeSurround = 6000;

// The effect templates of the battle scenes, made once per engine (templates outlive
// the scenes that use them).
struct BattleEffects final : engine::EngineService {
    engine::Ref<GameObject> unitAppear;
    engine::Ref<GameObject> unitUnlock;
};

// The slot is taken by reference because the first call fills it. Later calls return the stored
// template and ignore `data` and `path`, so one slot must stand for one effect.
GameObject* EffectTemplate(engine::Ref<GameObject>& slot, const nlohmann::json& data, std::string_view path) {
    if (!slot) slot = engine::TemplateRegistry::Build(data, path);
    return slot.get();
}

// Makes four one-shot bursts, one colour each, under a single parent that stays off until a win.
// Since playOnAwake is false, switching the parent on does not start the bursts; they have to be
// played as well.
void BuildConfetti(Stage& stage) {
    GameObject* confetti = GameObject::Create("WinConfettiEffect");
    const Color colors[] = {{0.98f, 0.3f, 0.35f, 1}, {0.3f, 0.75f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.45f, 0.9f, 0.4f, 1}};
    const Vector3 spots[] = {{-3, 0.5f, -2}, {3, 0.5f, -2}, {-2, 0.5f, 1}, {2, 0.5f, 1}};
    // The bound must match the length of both `colors` and `spots`.
    for (int i = 0; i < 4; ++i) {
        GameObject* burst = GameObject::Create("Confetti " + std::to_string(i + 1), &confetti->transform());
        burst->transform().SetPosition(spots[i]);
        burst->transform().SetEulerAngles({-90, 0, 0});  // the cone opens upwards
        auto* particles = burst->AddComponent<engine::ParticleSystem>();
        particles->looping = false;
        particles->playOnAwake = false;
        particles->duration = 0.2f;
        // With no steady rate, all the particles come from the burst, and maxParticles has to be
        // at least burstCount or part of it would be lost.
        particles->rateOverTime = 0;
        particles->burstCount = 60;
        particles->maxParticles = 60;
        particles->startLifetime = 2.2f;
        particles->startSpeed = 7;
        particles->startSize = 0.12f;
        particles->startColor = colors[i];
        particles->shapeAngle = 30;
        particles->gravityModifier = 0.45f;
    }
    confetti->SetActive(false);
    stage.confetti = confetti;
}

void BuildCameras(Stage& stage) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Within the grid's 10-unit pick ray of every cell.
    cameraObject->transform().SetPosition({0, 5, -9.25f});
    // From 5 units up at a pitch of 35 degrees, the centre of the view meets the field (y = 0)
    // about 7.1 units ahead, near z = -2.1. Moving the camera or changing the pitch shifts that
    // point.
    cameraObject->transform().SetEulerAngles({kLevelCameraPitch, 0, 0});
    stage.camera = cameraObject->AddComponent<engine::Camera>();
    stage.camera->SetFieldOfView(70);
    // Both armies' outer columns stay in view on the narrowest phones.
    stage.camera->narrowestAspect = kLevelCameraAspect;
    stage.camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    stage.camera->SetBackgroundColor({0.56f, 0.8f, 0.94f, 1});
    cameraObject->AddComponent<Components::CameraShake>();

    GameObject* blend = GameObject::Create("Blend Camera");
    auto* blendView = blend->AddComponent<engine::Camera>();
    blendView->SetDepth(1);
    blendView->narrowestAspect = kLevelCameraAspect;
    blendView->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Read back from the level camera, so that camera's colour must already be set. A matching
    // backdrop and narrowest aspect keep the picture from jumping when the view passes between the
    // two cameras.
    blendView->SetBackgroundColor(stage.camera->backgroundColor());
    blend->AddComponent<engine::CameraBlend>()->blendTime = 1.2f;
    // Kept off so that it does not draw over the level camera until a blend is wanted.
    blend->SetActive(false);
    stage.blendCamera = blend;

    // The orbit cameras differ only in name and speed. No position or target is set here; whoever
    // uses them has to supply what they circle.
    const auto orbit = [](const std::string& name, float speed) {
        auto* camera = GameObject::Create(name)->AddComponent<engine::VirtualCamera>();
        camera->orbitSpeed = speed;
        camera->fieldOfView = 40;
        return camera;
    };
    stage.orbitCamera1 = orbit("Orbit Camera 1", 30);
    stage.orbitCamera2 = orbit("Orbit Camera 2", 40);
}

void BuildLights(Stage& stage) {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    stage.defaultLight = sun->AddComponent<engine::Light>();

    GameObject* spot = GameObject::Create("Highlight Light");
    spot->transform().SetPosition({0, 3.5f, -3});
    stage.highlightLight = spot->AddComponent<engine::Light>();
    stage.highlightLight->SetType(engine::LightType::Point);
    stage.highlightLight->SetRange(8);
    stage.highlightLight->SetIntensity(1.6f);
    stage.highlightLight->SetColor({1, 0.95f, 0.85f, 1});
    // The light is off through its object, so lighting it means activating that object, not just
    // reaching for the component in the Stage.
    spot->SetActive(false);
}

void BuildWorld(Stage& stage) {
    BuildCameras(stage);
    BuildLights(stage);

    // Shots that miss end their flight here.
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->transform().SetPosition({0, -0.6f, 0});
    auto* box = ground->AddComponent<engine::BoxCollider>();
    // One unit high and centred at y = -0.6, the box has its top at -0.1, just below the cells at
    // y = 0, so units standing on the field do not touch it.
    box->SetSize({24, 1, 30});
    // A trigger reports what enters it without pushing back.
    box->SetIsTrigger(true);

    stage.playerBars = GameObject::Create("PlayerHealthBarManager")->AddComponent<engine::HealthBarManager>();
    // The bars wear the sides' colours, as the models do.
    stage.playerBars->fillColor = {0.25f, 0.6f, 1.0f, 1};
    // Narrower than a cell, so the bars of neighbours stay apart.
    stage.playerBars->barSize = {0.7f, 0.09f};
    stage.enemyBars = GameObject::Create("EnemyHealthBarManager")->AddComponent<engine::HealthBarManager>();
    stage.enemyBars->fillColor = {0.92f, 0.28f, 0.25f, 1};
    stage.enemyBars->barSize = {0.7f, 0.09f};
    BuildConfetti(stage);
}

// Makes a top-level canvas scaled from the game's reference resolution, so sizes and offsets given
// to its children are in those units rather than in screen pixels.
RectTransform* RootCanvas(const std::string& name, int sortingOrder) {
    RectTransform* rt = RectTransform::Create(name);
    rt->gameObject()->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = rt->gameObject()->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {static_cast<float>(CONST::CANVAS_WIDTH), static_cast<float>(CONST::CANVAS_HEIGHT)};
    return rt;
}

// The fade: an opening (the panel itself) framed by four dark sheets that reach far
// past the screen, so the panel's size is the size of what the player sees.
RectTransform* BuildFadePanel() {
    RectTransform* canvas = RootCanvas("FadeCanvas", kFadeSortingOrder);
    RectTransform* opening = RectTransform::Create("PanelLoader", canvas);
    opening->PinTo({0.5f, 0.5f}, {kFadeOpening, kFadeOpening});
    struct Sheet {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    // Each sheet is anchored to one edge of the opening with its pivot on that same edge, so it
    // grows outwards and follows the edge as the panel resizes. Sizes add to the anchored span: at
    // rest Top is 160 + 12000 = 12160 wide, 6080 to either side of the centre, which is also where
    // Left and Right end (80 + 6000). Top and Bottom thereby cover the corners, while Left and
    // Right need only the opening's own height.
    const Sheet sheets[] = {
        {"Top", {0, 1}, {1, 1}, {0.5f, 0}, {2 * kFadeSurround, kFadeSurround}},
        {"Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {2 * kFadeSurround, kFadeSurround}},
        {"Left", {0, 0}, {0, 1}, {1, 0.5f}, {kFadeSurround, 0}},
        {"Right", {1, 0}, {1, 1}, {0, 0.5f}, {kFadeSurround, 0}},
    };
    for (const Sheet& s : sheets) {
        RectTransform* rt = RectTransform::Create(s.name, opening);
        rt->SetAnchors(s.anchorMin, s.anchorMax);
        rt->SetPivot(s.pivot);
        rt->SetSizeDelta(s.size);
        rt->SetAnchoredPosition({0, 0});
        // Closed, the sheets dim the field rather than black it out: the result popups
        // that open on it show the battle they end behind them.
        rt->gameObject()->AddComponent<engine::ui::Image>()->SetColor({0.03f, 0.04f, 0.08f, 0.6f});
    }
    return opening;
}

}  // namespace

// Cells count along a row first, starting from the back row. Index 7 is column 2, row 1: x = 0,
// one CELL_Z from the back row. The index must not be negative, and no upper bound is checked.
Vector3 PlayerCellPosition(int index) {
    const int column = index % kRowLength;
    const int row = index / kRowLength;
    return {static_cast<float>(column - 2) * CONST::CELL_X, 0,
            kPlayerBackRowZ + static_cast<float>(row) * CONST::CELL_Z};
}

// Same layout as the player's cells, but counted from the front row: indices 0 to 4 stand in
// front, and index 9 is column 4 of the second row, at x = 2 * CELL_X.
Vector3 EnemySlotPosition(int index) {
    const int column = index % kRowLength;
    const int row = index / kRowLength;
    return {static_cast<float>(column - 2) * CONST::CELL_X, 0,
            kEnemyFrontRowZ + static_cast<float>(row) * CONST::CELL_Z};
}

// Each manager is checked on its own, so a scene that finds one already there builds only the
// other, and repeated calls make no duplicates.
void EnsureContentLoading() {
    if (!Puzzle::UnitManager::Instance()) BuildUnitManager();
    if (!Puzzle::EnvironmentManager::Instance()) BuildEnvironmentManager();
}

// "VICTORY!" on a ribbon over the field, shown by the confetti as it turns on, and
// gone before the result popup opens.
void BuildWinBanner(const Stage& stage) {
    using namespace Controllers::ShellUi;
    // One order above the fade, so the dark sheets do not dim the ribbon.
    RectTransform* canvas = RootCanvas("WinBannerCanvas", kFadeSortingOrder + 1);
    engine::ui::Image* ribbon = Box("WinBanner", canvas, {860, 230}, {0, 260}, {0.93f, 0.33f, 0.24f, 1});
    // The ribbon is decoration and must not take presses meant for what lies under it.
    ribbon->SetRaycastTarget(false);
    engine::ui::ImageShape shape = PanelShape();
    shape.borderColor = Palette::Gold();
    ribbon->SetShape(shape);
    engine::ui::Text* title =
        Label("Text", ribbon->rectTransform(), "VICTORY!", 130, {820, 200}, {0, 0}, Palette::Light());
    title->SetFontStyle(engine::ui::FontStyle::Bold);
    ribbon->gameObject()->SetActive(false);
    // The pop component sits on the confetti, not on the ribbon, because the ribbon is off and
    // could not wake itself. Without confetti the banner is built but nothing here will show it.
    if (engine::GameObject* confetti = stage.confetti)
        confetti->AddComponent<Components::BannerPop>()->banner = ribbon->gameObject();
}

Stage BuildStage() {
    Stage stage;
    // Has to come before BuildWinBanner, which attaches its trigger to the confetti made here.
    BuildWorld(stage);
    stage.canvas = RootCanvas("Canvas", kUiSortingOrder);
    stage.panelLoader = BuildFadePanel();
    BuildWinBanner(stage);

    // Held by the engine rather than by the scene: the first stage builds the templates, and later
    // stages in the same engine get the same two objects back. A change made to one of them would
    // therefore carry over to later scenes.
    auto& effects = engine::Engine::Current().Service<BattleEffects>();
    stage.createUnitEffect = EffectTemplate(effects.unitAppear,
                                            {{"builder", "Effect"},
                                             {"count", 18},
                                             {"lifetime", 0.45f},
                                             {"speed", 2.2f},
                                             {"size", 0.12f},
                                             {"angle", 180},
                                             {"color", {1.0, 0.95, 0.6}}},
                                            "Effects/UnitAppear");
    stage.newUnitEffect = EffectTemplate(effects.unitUnlock,
                                         {{"builder", "Effect"},
                                          {"count", 48},
                                          {"lifetime", 0.9f},
                                          {"speed", 3.5f},
                                          {"size", 0.18f},
                                          {"angle", 180},
                                          {"gravity", 0.3f},
                                          {"color", {1.0, 0.8, 0.25}}},
                                         "Effects/UnitUnlock");
    return stage;
}

// Makes a plain coloured rectangle pinned to `anchor` of its parent. The image is returned so that
// callers can add a shape or a button to the same object, as ActionButton does.
engine::ui::Image* Panel(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                         const Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo(anchor, size, offset);
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

// Pins the text to the centre of its parent, so `offset` is measured from there, and `size` is the
// box the text is centred in.
engine::ui::Text* Caption(const std::string& name, RectTransform* parent, const std::string& text, int fontSize,
                          Vector2 size, Vector2 offset, const Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, size, offset);
    auto* label = rt->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    // Captions are titles, numbers and button words: the display face.
    label->SetFace(engine::ui::TextFace::Display);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Otherwise a caption lying on a button could catch the press in its place.
    label->SetRaycastTarget(false);
    return label;
}

// Layers a button from the helpers above: a panel as its face, a shape derived from the same
// colour, then the button component and its style.
engine::ui::Button* ActionButton(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size,
                                 Vector2 offset, const Color& color, const std::string& caption, int fontSize) {
    engine::ui::Image* face = Panel(name, parent, anchor, size, offset, color);
    face->SetShape(Controllers::ShellUi::ButtonShape(color));
    auto* button = face->gameObject()->AddComponent<engine::ui::Button>();
    Controllers::ShellUi::StyleButton(button);
    // The caption gets the full size of the face, which centres it on the button. An empty caption
    // makes no text object, leaving the face free for a caller's own content.
    if (!caption.empty()) Caption("Text", face->rectTransform(), caption, fontSize, size, {0, 0});
    return button;
}

// Copies references only and builds nothing but the level object, so the Stage must be complete
// before this call; a field filled later would not reach the level. The health bars are left out
// because WireBattleController passes them on.
Puzzle::LevelBase* BuildLevelBase(const Stage& stage) {
    auto* level = engine::GameObject::Create("LevelBase")->AddComponent<Puzzle::LevelBase>();
    level->PanelLoader = stage.panelLoader;
    level->WinConfettiEffect = stage.confetti;
    level->createUnitEffect = stage.createUnitEffect;
    level->newUnitEffect = stage.newUnitEffect;
    level->defaultLight = stage.defaultLight;
    level->highlightLight = stage.highlightLight;
    level->camera = stage.camera;
    level->blendCamera = stage.blendCamera;
    level->orbitCamera1 = stage.orbitCamera1;
    level->orbitCamera2 = stage.orbitCamera2;
    return level;
}

// Joins the battle controller to what the scene has made. `fight` comes separately because the
// Stage holds no buttons.
void WireBattleController(Puzzle::BattleController& game, engine::GameObject* units, Puzzle::FieldEnemy* fieldEnemy,
                          const Stage& stage, engine::ui::Button* fight) {
    game.unitsRoot = units;
    game.fieldEnemy = fieldEnemy;
    game.PlayerHealthBarManager = stage.playerBars;
    game.EnemyHealthBarManager = stage.enemyBars;
    game.fightButton = fight;
}

}  // namespace Scenes::BattleStage
