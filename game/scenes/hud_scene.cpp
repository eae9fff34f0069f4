/*
 * Builds the objects that stay for the whole run: the HUD canvas, the level scene manager and the
 * pooled hit numbers. BuildGameHud is the way in: it makes the unit and environment managers if
 * they are absent, registers the pool template, then builds the controller and the scene manager.
 * The private builders each create one part of the HUD under the parent they are given and hand it
 * back, and BuildUIGameController stores it in a field of the controller. That controller is kept
 * inactive until its fields are filled.
 */
#include "game/scenes/hud_scene.h"

#include "engine/core/game_object.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/layout_group.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/gem_box.h"
#include "game/scenes/map_templates.h"
#include "game/scenes/unit_templates.h"
#include "game/shell/level_progress.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/level_status.h"
#include "game/shell/shell_ui.h"
#include "game/shell/ui_game_controller.h"

namespace Scenes {
namespace {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

constexpr engine::Color kBar{0.08f, 0.10f, 0.16f, 0.72f};
constexpr int kFloatGemPreload = 16;

// The square gem is turned by 45 degrees to stand as a diamond, so its height becomes its
// diagonal: 64 x 1.41 is about 90, which still fits the bar's 104. Neither image takes raycasts,
// so they do not catch presses.
Components::GemBox* BuildGemBox(RectTransform* parent) {
    engine::ui::Image* back = Box("GemBox", parent, {320, 104}, {350, 860}, kBar);
    back->SetRaycastTarget(false);
    auto* box = back->gameObject()->AddComponent<Components::GemBox>();
    engine::ui::Image* gem = Box("GemIcon", back->rectTransform(), {64, 64}, {-110, 0}, Palette::Gold());
    gem->SetRaycastTarget(false);
    gem->transform().SetLocalEulerAngles({0, 0, 45});
    box->gemValue = Label("gemValue", back->rectTransform(), "0", 60, {220, 96}, {36, 0}, Palette::Light());
    return box;
}

// The track is made first, so that the theme pictures and the markers are drawn over it.
Components::LevelProgress* BuildLevelProgress(RectTransform* parent) {
    RectTransform* strip = RectTransform::Create("levelProgress", parent);
    strip->PinTo({0.5f, 0.5f}, {900, 110}, {0, 730});
    auto* progress = strip->gameObject()->AddComponent<Components::LevelProgress>();
    Box("Track", strip, {700, 14}, {0, 0}, kBar)->SetRaycastTarget(false);

    progress->leftTheme = Box("leftTheme", strip, {100, 100}, {-400, 0}, Palette::Light());
    progress->rightTheme = Box("rightTheme", strip, {100, 100}, {400, 0}, Palette::Light());
    progress->leftTheme->SetRaycastTarget(false);
    progress->rightTheme->SetRaycastTarget(false);
    progress->leftTheme->SetKeepProportions(true);
    progress->rightTheme->SetKeepProportions(true);

    RectTransform* row = RectTransform::Create("levels", strip);
    // Sized for the ten markers: 10 x 54 plus 9 gaps of 12 is 648, inside the 660. A wider marker
    // or gap needs a wider row.
    row->PinTo({0.5f, 0.5f}, {660, 44}, {0, 0});
    auto* layout = row->gameObject()->AddComponent<engine::ui::LayoutGroup>();
    layout->kind = engine::ui::LayoutKind::Horizontal;
    layout->spacing = {12, 0};
    layout->childAlignment = engine::ui::TextAnchor::MiddleCenter;
    progress->levels = &row->transform();

    // The marker template sits inactive under the strip; Init copies it into `levels`.
    engine::ui::Image* marker = Box("LevelStatus", strip, {54, 36}, {0, 0}, Palette::Neutral());
    marker->SetRaycastTarget(false);
    auto* status = marker->gameObject()->AddComponent<Components::LevelStatus>();
    status->image = marker;
    status->SetStatus(false);
    marker->gameObject()->SetActive(false);
    progress->levelStatusTemplate = status;
    return progress;
}

// Title and subtitle repeat the text, size and position used by BuildLoadingScene; change both
// together or the two covers no longer match.
engine::GameObject* BuildFakeLoading(RectTransform* parent) {
    RectTransform* cover = Stretched("FakeLoading", parent);
    cover->gameObject()->AddComponent<engine::ui::Image>()->SetColor(Palette::Backdrop());
    Label("Title", cover, "KESTREL", 160, {1000, 240}, {0, 420}, Palette::Gold());
    Label("Subtitle", cover, "merge and fight", 56, {1000, 100}, {0, 270}, Palette::Light());
    Label("Text", cover, "Preparing the battlefield...", 52, {900, 90}, {0, -700}, Palette::Light());
    return cover->gameObject();
}

}  // namespace

Controllers::UIGameController* BuildUIGameController() {
    // The controller sits on the HUD's canvas, the root that is kept across scene loads.
    RectTransform* root = Canvas("UIGameController", HUD_SORTING_ORDER);
    // Every object is set before the controller wakes (it registers itself and pays the
    // first-open gems then).
    root->gameObject()->SetActive(false);
    auto* hud = root->gameObject()->AddComponent<Controllers::UIGameController>();

    hud->BtnSetting = PushButton("BtnSetting", root, "SET", {130, 130}, {-440, 860}, Palette::Neutral());
    hud->BtnCollection = PushButton("BtnCollection", root, "UNITS", {130, 130}, {-440, 710}, Palette::Neutral());
    hud->LevelTitle = Label("LevelTitle", root, "Level 1", 76, {520, 110}, {0, 860}, Palette::Light());
    hud->GemBox = BuildGemBox(root);
    hud->levelProgress = BuildLevelProgress(root);
    // Made last, so the cover draws over the other parts of the HUD.
    hud->FakeLoading = BuildFakeLoading(root);

    // Wakes the controller, so a field added later must be filled above this line.
    root->gameObject()->SetActive(true);
    return hud;
}

Controllers::LevelSceneManager* BuildLevelSceneManager() {
    return engine::GameObject::Create("LevelSceneManager")->AddComponent<Controllers::LevelSceneManager>();
}

// The pool name serves both as the template's name and as its key in the pool. The text is linked
// to FloatGem before the template is registered, so the pool is given a complete one.
engine::GameObject* RegisterFloatGem() {
    engine::GameObject* tmpl = engine::GameObject::CreateTemplate(Puzzle::FloatGem::POOL_NAME);
    auto* text = tmpl->AddComponent<engine::TextMesh>();
    text->SetFontSize(48);
    text->SetCharacterSize(0.012f);
    text->SetColor({1.0f, 0.86f, 0.25f, 1});
    auto* number = tmpl->AddComponent<Puzzle::FloatGem>();
    number->textMesh = text;
    engine::PoolManager::Instance().RegisterPrefab(Puzzle::FloatGem::POOL_NAME, tmpl, kFloatGemPreload);
    return tmpl;
}

// The two managers are made only when no instance exists; the HUD and the scene manager are built
// on every call, so call this once per run.
void BuildGameHud() {
    if (!Puzzle::UnitManager::Instance()) BuildUnitManager();
    if (!Puzzle::EnvironmentManager::Instance()) BuildEnvironmentManager();
    RegisterFloatGem();
    BuildUIGameController();
    BuildLevelSceneManager();
}

}  // namespace Scenes
