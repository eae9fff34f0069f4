/*
 * Builds the rating and update popups in code and registers their builders, along with the debug
 * popup and two screen helpers. A registered builder receives the popup controller and the
 * safe-area transform, creates its popup under that transform and stores it in the controller's
 * matching field. The shared helpers round images, lay out the stars and arch the titles.
 */
#include "game/scenes/prompt_popups.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/debug_popup.h"
#include "game/screen/button_press_scale_installer.h"
#include "game/screen/curved_text.h"
#include "game/screen/masked_image.h"
#include "game/screen/safe_area.h"
#include "game/services/prompts/box5_star.h"
#include "game/services/prompts/popup_rate.h"
#include "game/services/prompts/popup_update_new_version.h"
#include "game/services/prompts/star_rate.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

constexpr int kStars = 5;
constexpr float kStarSize = 130;
// Measured from centre to centre, so stars of 130 leave 30 units between them.
constexpr float kStarGap = 160;

engine::Color StarOff() { return {0.72f, 0.70f, 0.66f, 1}; }

// The image must not be null. Shape, radius and clipping are set before Apply(), so that it works
// with the final values. Clipping is off because the panels and stars carry children of their own.
void Round(engine::ui::Image* image, Components::MaskShape shape, float radius = 24) {
    auto* mask = image->gameObject()->AddComponent<Components::MaskedImage>();
    mask->shape = shape;
    mask->cornerRadius = radius;
    mask->clipChildren = false;
    mask->Apply();
}

Controllers::StarRate* BuildStar(RectTransform* row, int position) {
    // Centres the row on zero: positions 0 to 4 give -320, -160, 0, 160 and 320. The object names
    // count from 1, so position 0 is "StarRate1".
    const float x = (static_cast<float>(position) - (kStars - 1) / 2.0f) * kStarGap;
    engine::ui::Image* base =
        Box("StarRate" + std::to_string(position + 1), row, {kStarSize, kStarSize}, {x, 0}, StarOff());
    Round(base, Components::MaskShape::Circle);
    base->gameObject()->AddComponent<engine::ui::Button>();
    // The light is the first child: the star takes it when it wakes.
    engine::ui::Image* light =
        Box("StarLight", base->rectTransform(), {kStarSize - 24, kStarSize - 24}, {0, 0}, Palette::Gold());
    // The light covers most of the star and would otherwise catch the tap meant for the button
    // beneath it.
    light->SetRaycastTarget(false);
    Round(light, Components::MaskShape::Circle);
    // Added last, so the button and the light are already in place when the star wakes.
    return base->gameObject()->AddComponent<Controllers::StarRate>();
}

engine::ui::Text* ArchedTitle(RectTransform* panel, const std::string& caption, float y) {
    engine::ui::Text* title = Label("Title", panel, caption, 76, {820, 140}, {0, y}, Palette::Ink());
    // The radius is far larger than the title's width of 820, so the arch stays shallow.
    title->gameObject()->AddComponent<Components::CurvedText>()->radius = 1100;
    return title;
}

}  // namespace

Controllers::PopupRate* BuildPopupRate(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupRate", &safeTf, {900, 900});
    // Round uses the panel's Image without a check, so the frame has to come with one.
    Round(frame.panel->gameObject()->GetComponent<engine::ui::Image>(), Components::MaskShape::Rounded, 40);
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupRate>();
    popup->MainObj = frame.panel->gameObject();
    ArchedTitle(frame.panel, "ENJOYING THE GAME?", 320);
    Label("Body", frame.panel, "Tap a star to rate us", 52, {800, 100}, {0, 170}, Palette::Ink());

    RectTransform* row = RectTransform::Create("Box5Star", frame.panel);
    // Five gaps of 160 make the row 800 wide; the outer stars end at 385 from the centre and stay
    // inside it.
    row->PinTo({0.5f, 0.5f}, {kStarGap * kStars, kStarSize}, {0, 20});
    auto* stars = row->gameObject()->AddComponent<Controllers::Box5Star>();
    // Stars are appended from left to right, so index i in ArrStar is the star named i + 1.
    // Changing the order would change which star an index means.
    for (int i = 0; i < kStars; ++i) stars->ArrStar.emplace_back(BuildStar(row, i));
    popup->Box5Star = stars;

    popup->BtnRate = PushButton("BtnRate", frame.panel, "RATE", {420, 140}, {0, -190}, Palette::Accept());
    popup->BtnClose = PushButton("BtnClose", frame.panel, "NOT NOW", {360, 110}, {0, -350}, Palette::Neutral());
    // Hands the popup to the controller once its fields are filled.
    owner.PopupRate = popup;
    return popup;
}

Controllers::PopupUpdateNewVersion* BuildPopupUpdateNewVersion(Controllers::PopupController& owner,
                                                               RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupUpdateNewVersion", &safeTf, {860, 720});
    Round(frame.panel->gameObject()->GetComponent<engine::ui::Image>(), Components::MaskShape::Rounded, 40);
    // As in BuildPopupRate, the component goes on the root and MainObj is the panel.
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupUpdateNewVersion>();
    popup->MainObj = frame.panel->gameObject();
    ArchedTitle(frame.panel, "NEW VERSION", 240);
    Label("Body", frame.panel, "A new version of the game is ready in the store.", 48, {760, 160}, {0, 80},
          Palette::Ink());
    popup->BtnUpdate = PushButton("BtnUpdate", frame.panel, "UPDATE", {420, 140}, {0, -100}, Palette::Accept());
    popup->BtnClose = PushButton("BtnClose", frame.panel, "LATER", {300, 100}, {0, -250}, Palette::Neutral());
    owner.PopupUpdateNewVersion = popup;
    return popup;
}

void BuildScreenHelpers(Controllers::PopupController& owner, RectTransform& safeTf) {
    safeTf.gameObject()->AddComponent<Components::SafeArea>()->fitWindowShape = true;
    // The controller may have no parent; the press scaling is then left out and the safe area
    // still works.
    if (engine::Transform* canvas = owner.transform().parent())
        canvas->gameObject()->AddComponent<Components::ButtonPressScaleInstaller>();
}

void RegisterPromptAndDebugPopups() {
    // The lambdas drop the popup that the builders return, giving them the same void form as
    // BuildScreenHelpers, which is registered directly. They capture nothing and so depend on no
    // object's lifetime.
    RegisterPopupBuilder(
        [](Controllers::PopupController& owner, RectTransform& safeTf) { BuildPopupRate(owner, safeTf); });
    RegisterPopupBuilder(
        [](Controllers::PopupController& owner, RectTransform& safeTf) { BuildPopupUpdateNewVersion(owner, safeTf); });
    RegisterPopupBuilder(
        [](Controllers::PopupController& owner, RectTransform& safeTf) { BuildPopupDebug(owner, safeTf); });
    RegisterPopupBuilder(BuildScreenHelpers);
}

}  // namespace Scenes
