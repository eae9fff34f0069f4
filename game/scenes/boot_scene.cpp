/*
 * Builds the first scene in code: the boot controller, and the main controller with its canvas of
 * popups. BuildMainController creates the popup owner and the safeTf rectangle first, then hands
 * both to one builder after another, and each built-in builder stores its finished popups in
 * fields of the owner. Builders from other parts of the game wait in a service of the current
 * engine and run after the built-in ones, so they must be registered before the build. The save
 * notice gets a canvas of its own.
 */
#include "game/scenes/boot_scene.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/screen/safe_area.h"
#include "game/shell/boot_controller.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_delete_show.h"
#include "game/shell/popup_fomation_show.h"
#include "game/shell/popup_loading.h"
#include "game/shell/save_notice.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

// Lives as a service of the engine, so the list belongs to that engine and not to the process.
// Builds read it without emptying it: a builder registered twice runs twice in each later build.
struct PopupBuilders final : engine::EngineService {
    std::vector<PopupBuilder> builders;
};

constexpr int kPopupCanvasOrder = 100;
// Over the popups too: a player in a popup must still learn that nothing is saved.
constexpr int kSaveNoticeCanvasOrder = 200;

void BuildPopupAlert(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupAlert", &safeTf, {860, 520});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupAlert>();
    popup->MainObj = frame.panel->gameObject();
    popup->DescText = Label("DescText", frame.panel, "", 56, {760, 260}, {0, 80}, Palette::Ink());
    popup->BtnOk = PushButton("BtnOk", frame.panel, "OK", {360, 130}, {0, -160}, Palette::Accept());
    owner.PopupAlert = popup;
}

void BuildPopupLoading(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupLoading", &safeTf, {460, 420});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupLoading>();
    popup->MainObj = frame.panel->gameObject();
    Label("Text", frame.panel, "Loading...", 56, {420, 100}, {0, -110}, Palette::Ink());
    Box("Spinner", frame.panel, {120, 120}, {0, 60}, Palette::Gold())->SetRaycastTarget(false);
    engine::ui::Image* icon = Box("IconAd", frame.panel, {110, 70}, {150, 150}, Palette::Neutral());
    icon->SetRaycastTarget(false);
    Label("Text", icon->rectTransform(), "AD", 40, {110, 70}, {0, 0}, Palette::Light());
    // IconAd is the icon's own object, so the "AD" label, a child of it, appears and disappears
    // with it.
    popup->IconAd = icon->gameObject();
    owner.PopupLoading = popup;
}

// Intro needs no common base class: a type fits if it is a component with MainObj and tryButton
// fields that accept these values. The caller stores the returned popup, because only it knows
// which field of the owner is meant.
template <class Intro>
Intro* BuildIntroduction(const std::string& name, RectTransform& safeTf, const std::string& title,
                         const std::string& icon, const std::string& body) {
    PopupFrame frame = Popup(name, &safeTf, {900, 900});
    auto* popup = frame.root->gameObject()->AddComponent<Intro>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, title, 72, {820, 120}, {0, 330}, Palette::Ink());
    Icon("Icon", frame.panel, icon, {130, 130}, {0, 190}, Palette::Neutral());
    Label("Body", frame.panel, body, 48, {780, 280}, {0, -20}, Palette::Ink());
    popup->tryButton = PushButton("tryButton", frame.panel, "TRY IT", {420, 140}, {0, -320}, Palette::Accept());
    return popup;
}

void BuildIntroductions(Controllers::PopupController& owner, RectTransform& safeTf) {
    owner.PopupDeleteShow = BuildIntroduction<Controllers::PopupDeleteShow>(
        "PopupDeleteShow", safeTf, "DELETE MODE", "delete",
        "Drag a unit you no longer need onto the bin to free its cell.");
    owner.PopupFomationShow = BuildIntroduction<Controllers::PopupFomationShow>(
        "PopupFomationShow", safeTf, "AUTO FORMATION", "formation",
        "Let your army line up by itself: strongest in front, archers behind. Three tries are free.");
}

// The notice that progress is not being saved: a dark pill under the top bar of the
// safe area, shown and hidden by its SaveNotice.
void BuildSaveNotice(engine::Transform& parent) {
    RectTransform* canvas = Canvas("SaveNoticeCanvas", kSaveNoticeCanvasOrder, &parent);
    RectTransform* safe = Stretched("SafeArea", canvas);
    safe->gameObject()->AddComponent<Components::SafeArea>()->fitWindowShape = true;
    // The SaveNotice sits on the safe area and not on the pill, so its own object stays active
    // while the pill is switched off.
    auto* owner = safe->gameObject()->AddComponent<Controllers::SaveNotice>();
    engine::ui::Image* pill = Box("progressNotSaved", safe, {900, 150}, {0, 0}, Palette::BadgeBack());
    // Replaces the placement Box gave the pill: it now hangs from the top centre of the safe area,
    // 350 units down.
    pill->rectTransform()->PinTo({0.5f, 1}, {900, 150}, {0, -350});
    pill->SetRaycastTarget(false);
    pill->SetShape({36, 3, {0.98f, 0.76f, 0.18f, 0.9f}, {0, 0, 0, 0.35f}, {0, -6}, 10});
    engine::ui::Text* title =
        Label("Title", pill->rectTransform(), "Progress is not being saved", 46, {840, 60}, {0, 28}, Palette::Gold());
    title->SetFontStyle(engine::ui::FontStyle::Bold);
    title->SetRaycastTarget(false);
    engine::ui::Text* body =
        Label("Body", pill->rectTransform(), "The disk is full or read-only. The game keeps trying.", 34, {840, 50},
              {0, -32}, Palette::Light());
    body->SetRaycastTarget(false);
    // Starts hidden, so the player sees no notice until the pill is switched on.
    pill->gameObject()->SetActive(false);
    owner->progressNotSaved = pill->gameObject();
}

}  // namespace

void RegisterPopupBuilder(PopupBuilder builder) {
    engine::Engine::Current().Service<PopupBuilders>().builders.push_back(std::move(builder));
}

Controllers::MainController* BuildMainController() {
    engine::GameObject* root = engine::GameObject::Create("MainController");
    RectTransform* canvas = Canvas("PopupCanvas", kPopupCanvasOrder, &root->transform());
    RectTransform* ownerRect = Stretched("PopupController", canvas);
    auto* owner = ownerRect->gameObject()->AddComponent<Controllers::PopupController>();
    RectTransform* safeTf = Stretched("safeTf", ownerRect);
    owner->safeTf = &safeTf->transform();

    BuildPopupAlert(*owner, *safeTf);
    BuildPopupLoading(*owner, *safeTf);
    BuildIntroductions(*owner, *safeTf);
    // Works on a copy, because a builder may itself register another one, and growing the
    // service's vector during the loop would invalidate the iterators. A builder added that way
    // first runs in the next build.
    const std::vector<PopupBuilder> later = engine::Engine::Current().Service<PopupBuilders>().builders;
    for (const PopupBuilder& build : later) build(*owner, *safeTf);
    BuildSaveNotice(root->transform());

    // Added last, so the popup tree is complete and the owner's fields are set from the moment the
    // controller is attached.
    return root->AddComponent<Controllers::MainController>();
}

void BuildBootScene() {
    engine::GameObject::Create("BootController")->AddComponent<Controllers::BootController>();
    BuildMainController();
}

}  // namespace Scenes
