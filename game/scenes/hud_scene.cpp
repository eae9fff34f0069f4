#include "game/scenes/hud_scene.h"

#include "engine/core/game_object.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/gem_box.h"
#include "game/screen/safe_area.h"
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

// The bar along the top of the safe area (canvas units): rows by the centre's distance
// from the top, controls kept kEdge from the sides.
constexpr float kEdge = 24;
constexpr float kTopRowY = 80;
constexpr float kSecondRowY = 210;
constexpr engine::Vector2 kShellButton{116, 116};
constexpr engine::Vector2 kGemBoxSize{300, 100};
constexpr engine::Vector2 kTitleSize{420, 100};
constexpr float kCoverBarSeconds = 1.4f;

Components::GemBox* BuildGemBox(RectTransform* parent) {
    engine::ui::Image* back = Box("GemBox", parent, kGemBoxSize, {0, 0}, kBar);
    back->rectTransform()->PinTo({1, 1}, kGemBoxSize, {-kEdge, -kTopRowY + kGemBoxSize.y * 0.5f});
    back->SetRaycastTarget(false);
    back->SetShape({52, 4, {1, 1, 1, 0.25f}, {0, 0, 0, 0.3f}, {0, -6}, 10});
    auto* box = back->gameObject()->AddComponent<Components::GemBox>();
    box->gemIcon = Icon("GemIcon", back->rectTransform(), "gem", {72, 72}, {-100, 0}, Palette::Gem());
    box->gemValue = Label("gemValue", back->rectTransform(), "0", 60, {200, 96}, {40, 0}, Palette::Light());
    box->gemValue->SetResizeTextForBestFit(true);
    box->gemValue->SetResizeTextMinSize(30);
    box->gemValue->SetResizeTextMaxSize(60);
    return box;
}

Components::LevelProgress* BuildLevelProgress(RectTransform* parent) {
    RectTransform* strip = RectTransform::Create("levelProgress", parent);
    // Between the shell's buttons on the left and the screen's right edge.
    strip->PinTo({0.5f, 1}, {740, 100}, {0, -kSecondRowY + 50});
    auto* progress = strip->gameObject()->AddComponent<Components::LevelProgress>();
    Box("Track", strip, {560, 14}, {0, 0}, kBar)->SetRaycastTarget(false);

    progress->leftTheme = Box("leftTheme", strip, {90, 90}, {-325, 0}, Palette::Light());
    progress->rightTheme = Box("rightTheme", strip, {90, 90}, {325, 0}, Palette::Light());
    progress->leftTheme->SetRaycastTarget(false);
    progress->rightTheme->SetRaycastTarget(false);
    progress->leftTheme->SetKeepProportions(true);
    progress->rightTheme->SetKeepProportions(true);

    RectTransform* row = RectTransform::Create("levels", strip);
    row->PinTo({0.5f, 0.5f}, {520, 40}, {0, 0});
    auto* layout = row->gameObject()->AddComponent<engine::ui::LayoutGroup>();
    layout->kind = engine::ui::LayoutKind::Horizontal;
    layout->spacing = {8, 0};
    layout->childAlignment = engine::ui::TextAnchor::MiddleCenter;
    progress->levels = &row->transform();

    // The marker template sits inactive under the strip; Init copies it into `levels`.
    engine::ui::Image* marker = Box("LevelStatus", strip, {44, 30}, {0, 0}, Palette::Neutral());
    marker->SetRaycastTarget(false);
    auto* status = marker->gameObject()->AddComponent<Components::LevelStatus>();
    status->image = marker;
    status->SetStatus(false);
    marker->gameObject()->SetActive(false);
    progress->levelStatusTemplate = status;
    return progress;
}

engine::GameObject* BuildFakeLoading(RectTransform* parent) {
    RectTransform* cover = Stretched("FakeLoading", parent);
    cover->gameObject()->AddComponent<engine::ui::Image>()->SetColor(Palette::Backdrop());
    TitleArt(cover);
    // A bar that keeps filling while the cover stays, so the wait shows it is moving.
    engine::ui::Slider* bar = ProgressBar("loadingBar", cover, {820, 48}, {0, -620});
    engine::ui::DOValue(bar, 1, kCoverBarSeconds).SetEase(engine::Ease::Linear).SetLoops(-1).SetUpdate(true);
    Label("Text", cover, "Preparing the battlefield...", 52, {900, 90}, {0, -700}, Palette::Light());
    return cover->gameObject();
}

}  // namespace

Controllers::UIGameController* BuildUIGameController() {
    // The controller sits on the HUD's canvas, the root that is kept across scene loads.
    RectTransform* canvas = Canvas("UIGameController", HUD_SORTING_ORDER);
    // Every object is set before the controller wakes (it registers itself and pays the
    // first-open gems then).
    canvas->gameObject()->SetActive(false);
    auto* hud = canvas->gameObject()->AddComponent<Controllers::UIGameController>();

    // The bar hangs from the top of the safe area; the whole reference width stays on
    // screen at every window shape.
    RectTransform* root = Stretched("SafeArea", canvas);
    root->gameObject()->AddComponent<Components::SafeArea>()->fitWindowShape = true;

    // Top row: settings, the level's title, the gems. Second row: the collection and the
    // level strip.
    hud->BtnSetting = PushButton("BtnSetting", root, "SET", kShellButton, {0, 0}, Palette::Neutral());
    RectTransform::Of(hud->BtnSetting->gameObject())
        ->PinTo({0, 1}, kShellButton, {kEdge, -kTopRowY + kShellButton.y * 0.5f});
    hud->BtnCollection = PushButton("BtnCollection", root, "UNITS", kShellButton, {0, 0}, Palette::Neutral());
    RectTransform::Of(hud->BtnCollection->gameObject())
        ->PinTo({0, 1}, kShellButton, {kEdge, -kSecondRowY + kShellButton.y * 0.5f});
    for (engine::ui::Button* button : {hud->BtnSetting.get(), hud->BtnCollection.get()})
        if (auto* caption = button->gameObject()->GetComponentInChildren<engine::ui::Text>(true))
            caption->SetFontSize(32);
    // Pictures say what the two shell buttons open; their captions stay for scripts and
    // tests that look them up, unseen.
    for (auto [button, icon] :
         {std::pair{hud->BtnSetting.get(), "settings"}, std::pair{hud->BtnCollection.get(), "collection"}}) {
        if (auto* caption = button->gameObject()->GetComponentInChildren<engine::ui::Text>(true))
            caption->SetEnabled(false);
        Icon("Icon", RectTransform::Of(button->gameObject()), icon, {76, 76}, {0, 0}, Palette::Light());
    }
    hud->LevelTitle = Label("LevelTitle", root, "Level 1", 76, kTitleSize, {0, 0}, Palette::Light());
    RectTransform::Of(hud->LevelTitle->gameObject())
        ->PinTo({0.5f, 1}, kTitleSize, {0, -kTopRowY + kTitleSize.y * 0.5f});
    hud->LevelTitle->SetResizeTextForBestFit(true);
    hud->LevelTitle->SetResizeTextMinSize(36);
    hud->LevelTitle->SetResizeTextMaxSize(76);
    hud->LevelTitle->SetFace(engine::ui::TextFace::Display);
    hud->GemBox = BuildGemBox(root);
    hud->levelProgress = BuildLevelProgress(root);
    hud->FakeLoading = BuildFakeLoading(canvas);
    // Gems won in a popup fly to the box over the popup that paid them.
    RectTransform* fly = Stretched("GemFlyLayer", canvas);
    auto* flyCanvas = fly->gameObject()->AddComponent<engine::ui::Canvas>();
    flyCanvas->SetOverrideSorting(true);
    flyCanvas->SetSortingOrder(GEM_FLY_SORTING_ORDER);
    hud->GemBox->flyLayer = fly;

    canvas->gameObject()->SetActive(true);
    return hud;
}

Controllers::LevelSceneManager* BuildLevelSceneManager() {
    return engine::GameObject::Create("LevelSceneManager")->AddComponent<Controllers::LevelSceneManager>();
}

engine::GameObject* RegisterFloatGem() {
    engine::GameObject* tmpl = engine::GameObject::CreateTemplate(Puzzle::FloatGem::POOL_NAME);
    auto* text = tmpl->AddComponent<engine::TextMesh>();
    text->SetFontSize(48);
    text->SetCharacterSize(0.012f);
    text->SetColor({1.0f, 0.86f, 0.25f, 1});
    auto* number = tmpl->AddComponent<Puzzle::FloatGem>();
    number->textMesh = text;
    engine::PoolManager::Instance().RegisterTemplate(Puzzle::FloatGem::POOL_NAME, tmpl, kFloatGemPreload);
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
