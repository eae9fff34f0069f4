/*
 * Builds the playable level scene, in an ordinary and a boss form, and the plain notice scene for
 * levels still to come. BuildLevelScene lays out the stage, the player's grid, the enemy's slots
 * and the buttons, then hands the pointers to two components: LevelBase gets the offers and tools,
 * GameController the fight and purchase controls. The builders pass what they made through LevelUi
 * and ToolButtons. Nothing here reacts to a press or fills in a price; those parts only receive
 * their objects.
 */
#include "game/scenes/level_scene.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "game/battle/game_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/field.h"
#include "game/battlefield/field_enemy.h"
#include "game/battlefield/place_box.h"
#include "game/scenes/battle_scenes_stage.h"
#include "game/scenes/boss_templates.h"
#include "game/scenes/tutorial_content.h"
#include "game/screen/safe_area.h"
#include "game/services/ads/button_ad.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;
using namespace BattleStage;

namespace {

// Shared by the player's grid and the enemy's slots, so both run from 0 to 14. The stage's
// position functions are asked for each of these indices.
constexpr int kCells = 15;
// How far the bottom panels reach below the safe area: over a phone's home indicator to
// the screen's edge.
constexpr float kBelowSafeArea = 120;

const Color kMeleeColor{0.86f, 0.36f, 0.24f, 1};
const Color kRangerColor{0.27f, 0.55f, 0.9f, 1};
const Color kFightColor{0.96f, 0.62f, 0.1f, 1};
// Marks what is paid for with a video: the two free-unit buttons and the small sign on the AUTO
// button.
const Color kVideoColor{0.3f, 0.72f, 0.33f, 1};
const Color kToolColor{0.33f, 0.4f, 0.58f, 1};
// The same palette colour as the gem in the HUD's gem box.
const Color kGemColor = Controllers::ShellUi::Palette::Gem();

// Makes the player's grid. Cells are added in index order, so placeableBoxes[i] is the box whose
// index is i; keep the two in step when changing the loop.
Puzzle::Field* BuildField() {
    GameObject* root = GameObject::Create("Field");
    auto* field = root->AddComponent<Puzzle::Field>();
    for (int i = 0; i < kCells; ++i) {
        GameObject* cell = GameObject::Create("PlaceBox " + std::to_string(i), &root->transform());
        // Raised by 0.01 so that the flat frame does not lie in the very plane of the cell
        // position.
        cell->transform().SetPosition(PlayerCellPosition(i) + engine::Vector3(0, 0.01f, 0));
        auto* box = cell->AddComponent<Puzzle::PlaceBox>();
        box->index = i;
        auto* frame = cell->AddComponent<engine::MeshRenderer>();
        // With the size set below, the 10 x 10 plane comes out 0.92 wide and 1.3 deep.
        frame->mesh = engine::PrimitiveType::Plane;
        // The Plane is 10 x 10: a frame a little smaller than the cell spacing.
        frame->size = {0.092f, 1, 0.13f};
        frame->material().SetColor({1, 1, 1, 0.9f});
        box->renderer = frame;
        field->placeableBoxes.push_back(box);
    }
    return field;
}

// The enemy's counterpart of the grid: bare objects that only mark positions, with no frame to
// draw and no PlaceBox. boxes[i] is slot i.
Puzzle::FieldEnemy* BuildFieldEnemy() {
    GameObject* root = GameObject::Create("FieldEnemy");
    auto* enemy = root->AddComponent<Puzzle::FieldEnemy>();
    for (int i = 0; i < kCells; ++i) {
        GameObject* slot = GameObject::Create("EnemySlot " + std::to_string(i), &root->transform());
        slot->transform().SetPosition(EnemySlotPosition(i));
        enemy->boxes.push_back(slot);
    }
    return enemy;
}

// A purchase button: race icon, race name and the price with a gem.
engine::ui::Button* PurchaseButton(const std::string& name, RectTransform* canvas, float x, const Color& color,
                                   const std::string& race, engine::ui::Text** price) {
    // The button's own caption is left empty, because the race name and the price row are added to
    // its face.
    engine::ui::Button* button = ActionButton(name, canvas, {0.5f, 0}, {300, 200}, {x, 70}, color, "");
    RectTransform* face = RectTransform::Of(button->gameObject());
    engine::ui::Image* raceIcon = Panel("RaceIcon", face, {0.5f, 1}, {84, 84}, {0, -18}, Color::White());
    // Only the exact text "MELEE" gives the melee icon; any other race gets the ranger's.
    raceIcon->SetSprite(race == "MELEE" ? "icon:melee" : "icon:ranger");
    raceIcon->SetRaycastTarget(false);
    Caption("RaceName", face, race, 36, {280, 44}, {0, -22});
    // Holds the gem and the number together at the bottom of the button. The number starts empty
    // and goes back through `price`, which must not be null; its object name follows from the
    // button's name.
    RectTransform* priceRow = RectTransform::Create("PriceRow", face);
    priceRow->PinTo({0.5f, 0}, {280, 60}, {0, 10});
    engine::ui::Image* gem = Panel("GemIcon", priceRow, {0, 0.5f}, {44, 44}, {40, 0}, kGemColor);
    gem->SetSprite("icon:gem");
    gem->SetRaycastTarget(false);
    *price = Caption(name == "buyBeastGemButton" ? "buyBeastPriceText" : "buyHumanPriceText", priceRow, "", 44,
                     {190, 60}, {25, 0});
    return button;
}

// A free unit for a video, standing where the gem button of its race stands.
Components::ButtonAd* VideoButton(const std::string& name, RectTransform* canvas, float x, const std::string& race) {
    engine::ui::Button* button = ActionButton(name, canvas, {0.5f, 0}, {300, 200}, {x, 70}, kVideoColor, "");
    RectTransform* face = RectTransform::Of(button->gameObject());
    engine::ui::Image* play = Panel("VideoIcon", face, {0.5f, 1}, {80, 80}, {0, -20}, Color::White());
    play->SetSprite("icon:video");
    play->SetRaycastTarget(false);
    Caption("Text", face, "FREE " + race, 36, {290, 90}, {0, -40});
    // The ButtonAd sits on the button's own object and points back to it. It is what the function
    // returns, so the caller reaches the button through it.
    auto* ad = button->gameObject()->AddComponent<Components::ButtonAd>();
    ad->button = button;
    // Shown only when gems run short (never on the tutorial levels).
    button->gameObject()->SetActive(false);
    return ad;
}

// Plain pointers, handed from BuildToolButtons to the level's wiring; the objects themselves
// belong to the scene.
struct ToolButtons {
    engine::ui::Button* autoFormat = nullptr;
    engine::ui::Button* deleteMode = nullptr;
    GameObject* formatCountGroup = nullptr;
    engine::ui::Text* formatFreeCount = nullptr;
    GameObject* adsIcon = nullptr;
};

// Builds AUTO and REMOVE side by side above the purchase row: 230 wide at x = -125 and 125, so 20
// is left between them. AUTO carries both a count badge and a video sign, and both are left active
// here; LevelBase is given the two objects.
ToolButtons BuildToolButtons(RectTransform* canvas) {
    ToolButtons tools;
    tools.autoFormat =
        ActionButton("btnAutoFormat", canvas, {0.5f, 0}, {230, 150}, {-125, 300}, kToolColor, "AUTO", 48);
    RectTransform* face = RectTransform::Of(tools.autoFormat->gameObject());
    // Not kept in ToolButtons: code that needs this ButtonAd has to get it from the AUTO button's
    // object.
    auto* ad = tools.autoFormat->gameObject()->AddComponent<Components::ButtonAd>();
    ad->button = tools.autoFormat;
    engine::ui::Image* badge = Panel("formatCountGroup", face, {1, 1}, {64, 64}, {14, 14}, {0.9f, 0.2f, 0.2f, 1});
    badge->SetRaycastTarget(false);
    badge->SetShape({32, 4, Color::White(), {0, 0, 0, 0.35f}, {0, -4}, 6});
    tools.formatCountGroup = badge->gameObject();
    tools.formatFreeCount = Caption("formatFreeCount", badge->rectTransform(), "0", 40, {64, 64}, {0, 0});
    engine::ui::Image* icon = Panel("adsIconObject", face, {0, 1}, {60, 42}, {-12, 12}, kVideoColor);
    icon->SetRaycastTarget(false);
    engine::ui::Image* play = Panel("Play", icon->rectTransform(), {0.5f, 0.5f}, {40, 40}, {0, 0}, Color::White());
    play->SetSprite("icon:video");
    play->SetRaycastTarget(false);
    tools.adsIcon = icon->gameObject();
    tools.deleteMode =
        ActionButton("btnDeleteMode", canvas, {0.5f, 0}, {230, 150}, {125, 300}, kToolColor, "REMOVE", 44);
    return tools;
}

// All that BuildLevelUi makes and the scene has to wire, part of it to LevelBase and part to
// GameController. A pointer left null here would be passed on as null.
struct LevelUi {
    engine::ui::Button* fight = nullptr;
    engine::ui::Button* buyBeast = nullptr;
    engine::ui::Text* beastPrice = nullptr;
    engine::ui::Button* buyHuman = nullptr;
    engine::ui::Text* humanPrice = nullptr;
    Components::ButtonAd* meleeAd = nullptr;
    Components::ButtonAd* rangerAd = nullptr;
    GameObject* meleeOffer = nullptr;
    GameObject* rangerOffer = nullptr;
    GameObject* cover = nullptr;
    ToolButtons tools;
    engine::ui::Button* stopDelete = nullptr;
    GameObject* deleteArea = nullptr;
};

// A panel along the bottom of the safe area, as wide as the screen and reaching down past
// its lower edge (under a home indicator), `height` above the safe area's bottom.
void SpanBottom(engine::ui::Image* panel, float height) {
    // The anchors span the parent's bottom edge and the side offsets are 0, so the size given to
    // Panel no longer counts. With height 500 the panel runs from -120 to 500, 620 in all.
    RectTransform* rt = panel->rectTransform();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetOffsetMin({0, -kBelowSafeArea});
    rt->SetOffsetMax({0, height});
}

// Later siblings are drawn over earlier ones, so the order of creation matters: the cover first,
// then the buttons, then the delete zone, and the DONE button last.
LevelUi BuildLevelUi(RectTransform* stageCanvas) {
    LevelUi ui;
    // The buttons keep to the safe area, and the whole reference layout stays on screen
    // at every window shape.
    RectTransform* canvas = RectTransform::Create("SafeArea", stageCanvas);
    canvas->StretchToParent();
    canvas->gameObject()->AddComponent<Components::SafeArea>()->fitWindowShape = true;
    // Drawn behind the buttons; it takes no presses, so drags reach the delete zone.
    engine::ui::Image* cover = Panel("cover", canvas, {0.5f, 0}, {1080, 500}, {0, 0}, {0.08f, 0.1f, 0.16f, 0.55f});
    SpanBottom(cover, 500);
    cover->SetRaycastTarget(false);
    ui.cover = cover->gameObject();

    // Empty rects in the two lower corners, 40 from the side and 280 up. They hold nothing yet and
    // only mark a place for LevelBase.
    ui.meleeOffer = RectTransform::Create("meleeOffer", canvas)->gameObject();
    RectTransform::Of(ui.meleeOffer)->PinTo({0, 0}, {220, 220}, {40, 280});
    ui.rangerOffer = RectTransform::Create("rangerOffer", canvas)->gameObject();
    RectTransform::Of(ui.rangerOffer)->PinTo({1, 0}, {220, 220}, {-40, 280});

    // The video buttons share x = -350 and 350 with the gem buttons made next. Should both of a
    // pair be active, the gem button lies on top.
    ui.meleeAd = VideoButton("buyMeleeAd", canvas, -350, "MELEE");
    ui.rangerAd = VideoButton("buyRangerAd", canvas, 350, "RANGER");
    ui.buyBeast = PurchaseButton("buyBeastGemButton", canvas, -350, kMeleeColor, "MELEE", &ui.beastPrice);
    ui.buyHuman = PurchaseButton("buyHumanGemButton", canvas, 350, kRangerColor, "RANGER", &ui.humanPrice);
    // Fills the middle of the row: 360 wide, it covers -180 to 180, while the purchase buttons,
    // 300 wide, end at -200 and begin at 200.
    ui.fight = ActionButton("fightButton", canvas, {0.5f, 0}, {360, 200}, {0, 70}, kFightColor, "FIGHT", 72);
    ui.tools = BuildToolButtons(canvas);

    // Low enough that a unit released over it is below the grid's delete threshold.
    engine::ui::Image* zone = Panel("deleteArea", canvas, {0.5f, 0}, {1080, 250}, {0, 0}, {0.85f, 0.15f, 0.15f, 0.45f});
    SpanBottom(zone, 250);
    // The finger drags a unit across it: it must not take the pointer.
    zone->SetRaycastTarget(false);
    // The zone begins 120 below the safe area, so that much is added to the hint's height. It then
    // covers 85 to 165 above the safe area's bottom, the middle of the 250 that the zone reaches
    // up.
    RectTransform::Of(
        Caption("Hint", zone->rectTransform(), "DROP A UNIT HERE TO REMOVE IT", 44, {1000, 80}, {0, 0})->gameObject())
        ->PinTo({0.5f, 0}, {1000, 80}, {0, kBelowSafeArea + 85});
    // Hidden at the start, like the DONE button below; LevelBase receives both, along with the
    // REMOVE button.
    zone->gameObject()->SetActive(false);
    ui.deleteArea = zone->gameObject();
    // Above the delete zone: a unit dragged over a button stops following the finger.
    ui.stopDelete = ActionButton("btnStopDeleteMode", canvas, {0.5f, 0}, {360, 140}, {0, 300}, kToolColor, "DONE", 64);
    ui.stopDelete->gameObject()->SetActive(false);
    return ui;
}

// Both kinds of level come from here, differing in two steps: a boss level gets a BossManager, an
// ordinary one gets the tutorials. The stage is built early because its canvas is the parent of
// the whole interface.
void BuildLevelScene(bool bossMode) {
    EnsureContentLoading();
    const Stage stage = BuildStage();
    // Made before the GameController, so the boss templates are loaded by the time the controller
    // exists.
    if (bossMode) BuildBossManager();

    // An empty parent object, passed to the battle controller's wiring below.
    GameObject* units = GameObject::Create("Units");
    Puzzle::Field* field = BuildField();
    Puzzle::FieldEnemy* fieldEnemy = BuildFieldEnemy();
    const LevelUi ui = BuildLevelUi(stage.canvas);

    Puzzle::LevelBase* level = BuildLevelBase(stage);
    level->buyRangerAd = ui.rangerAd;
    level->buyMeleeAd = ui.meleeAd;
    level->meleeOffer = ui.meleeOffer;
    level->rangerOffer = ui.rangerOffer;
    level->cover = ui.cover;
    level->btnDeleteMode = ui.tools.deleteMode;
    level->btnAutoFormat = ui.tools.autoFormat;
    level->btnStopDeleteMode = ui.stopDelete;
    level->deleteArea = ui.deleteArea;
    level->formatCountGroup = ui.tools.formatCountGroup;
    level->formatFreeCount = ui.tools.formatFreeCount;
    level->adsIconObject = ui.tools.adsIcon;

    auto* game = GameObject::Create("GameController")->AddComponent<Puzzle::GameController>();
    // Sets up what is not particular to this scene; the grid, the purchase controls and the boss
    // flag are added right after it.
    WireBattleController(*game, units, fieldEnemy, stage, ui.fight);
    game->field = field;
    game->buyBeastGemButton = ui.buyBeast;
    game->buyBeastPriceText = ui.beastPrice;
    game->buyHumanGemButton = ui.buyHuman;
    game->buyHumanPriceText = ui.humanPrice;
    game->isBossMode = bossMode;
    // Comes last, when the controller already has its grid, buttons and price texts.
    if (!bossMode) BuildLevelTutorials(*game, stage.canvas);
}

}  // namespace

// The ordinary level, with tutorials and without a BossManager.
void BuildLevelBaseScene() { BuildLevelScene(false); }

void BuildLevelBossScene() { BuildLevelScene(true); }

// Stands alone: no stage, no content loading and no controllers, just a camera, a light and two
// lines of text. It has no button, so nothing in it leads on to another scene.
void BuildLevelComingSoonScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // No sky object is built; the cleared background colour serves as one.
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.56f, 0.8f, 0.94f, 1});
    GameObject::Create("Directional Light")->AddComponent<engine::Light>();

    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::ui::Canvas>();
    canvas->gameObject()->AddComponent<engine::ui::CanvasScaler>();
    Caption("ComingSoonTitle", canvas, "NEW LEVELS", 96, {1000, 140}, {0, 120}, {1, 1, 1, 1});
    Caption("ComingSoonText", canvas, "ARE COMING SOON", 64, {1000, 100}, {0, 0}, {1, 1, 1, 1});
}

}  // namespace Scenes
