/*
 * Builds the developer popup and the small corner that goes with it. BuildPopupDebug is the entry:
 * it makes the popup frame, lets BuildRows fill the panel, then gives the popup to its
 * PopupController and adds the corner to the canvas holding that controller. The controls are
 * stored in fields of PopupDebug and InGameDebug, which is how those components reach them; no
 * click handler is attached here, and the texts written are only starting values.
 */
#include "game/scenes/debug_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/debug/fps_counter.h"
#include "game/debug/in_game_debug.h"
#include "game/debug/popup_debug.h"
#include "game/screen/masked_image.h"
#include "game/screen/safe_area.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using Controllers::PopupDebug;
using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

constexpr int kCaption = 40;
// Height of the row buttons and labels. The rows from LEVEL down to the cameras stand 140 apart,
// which leaves 40 between them.
constexpr float kRow = 100;

engine::Color Danger() { return {0.80f, 0.25f, 0.22f, 1}; }

// A row button: PushButton makes it at the row height, then its caption is set to the row's font
// size.
engine::ui::Button* Small(const std::string& name, RectTransform* parent, const std::string& caption, float width,
                          engine::Vector2 offset, const engine::Color& color = Palette::Neutral()) {
    engine::ui::Button* button = PushButton(name, parent, caption, {width, kRow}, offset, color);
    // The caption is found by the child name "Text". Without such a child the button keeps the
    // size PushButton gave it; a child of that name must carry a Text component.
    if (auto* text = button->transform().Find("Text"))
        text->gameObject()->GetComponent<engine::ui::Text>()->SetFontSize(kCaption);
    return button;
}

engine::ui::Text* RowLabel(const std::string& name, RectTransform* parent, const std::string& text, float width,
                           engine::Vector2 offset) {
    return Label(name, parent, text, kCaption, {width, kRow}, offset, Palette::Ink());
}

// Offsets are set by hand from the panel's centre, so a wider control means moving its neighbours.
// In the level row "-" covers -260 to -160, the text -160 to 60 and "+" 60 to 160, with no room to
// spare.
void BuildRows(PopupDebug& popup, RectTransform* panel) {
    Label("Title", panel, "DEBUG", 72, {800, 120}, {0, 660}, Palette::Ink());

    RowLabel("LevelCaption", panel, "LEVEL", 160, {-350, 520});
    popup.levelDownButton = Small("levelDownButton", panel, "-", 100, {-210, 520});
    popup.levelText = RowLabel("levelText", panel, "Level 1", 220, {-50, 520});
    popup.levelUpButton = Small("levelUpButton", panel, "+", 100, {110, 520});
    popup.jumpButton = Small("jumpButton", panel, "GO", 200, {300, 520}, Palette::Accept());

    popup.gemText = RowLabel("gemText", panel, "Gems 0", 260, {-300, 380});
    popup.addGemButton = Small("addGemButton", panel, "+1K", 160, {-60, 380});
    popup.addManyGemButton = Small("addManyGemButton", panel, "+1M", 160, {120, 380});
    popup.takeGemButton = Small("takeGemButton", panel, "-1K", 160, {300, 380});

    popup.unitLevelDownButton = Small("unitLevelDownButton", panel, "-", 100, {-360, 240});
    popup.unitText = RowLabel("unitText", panel, "Melee 1", 220, {-195, 240});
    popup.unitLevelUpButton = Small("unitLevelUpButton", panel, "+", 100, {-30, 240});
    popup.unitRaceButton = Small("unitRaceButton", panel, "RACE", 170, {120, 240});
    popup.addUnitButton = Small("addUnitButton", panel, "ADD", 160, {315, 240}, Palette::Accept());

    RowLabel("SpeedCaption", panel, "SPEED", 160, {-320, 100});
    // Three speeds land at x = -120, 60 and 240, each 160 wide with 20 between. The object's name
    // carries the speed and not the position: speed 3 gives "speedButton3".
    for (size_t i = 0; i < PopupDebug::SPEEDS.size(); ++i) {
        const int speed = PopupDebug::SPEEDS[i];
        popup.speedButtons.emplace_back(Small("speedButton" + std::to_string(speed), panel, "x" + std::to_string(speed),
                                              160, {-120 + 180 * static_cast<float>(i), 100}));
    }

    const auto& views = PopupDebug::CameraViews();
    // Button i belongs to view i, so both lists must keep the same order. Four views stand at
    // -315, -105, 105 and 315; a fifth would fall at 525, outside the panel's half width of 450.
    for (size_t i = 0; i < views.size(); ++i)
        popup.cameraButtons.emplace_back(Small("cameraButton" + std::to_string(i), panel, views[i].name, 190,
                                               {-315 + 210 * static_cast<float>(i), -40}));

    popup.clearDataButton = Small("clearDataButton", panel, "CLEAR DATA", 460, {0, -200}, Danger());
    popup.statusText = Label("statusText", panel, "", kCaption, {820, 110}, {0, -340}, Palette::Ink());
    popup.BtnClose = PushButton("BtnClose", panel, "CLOSE", {360, 120}, {0, -620}, Palette::Accept());
}

// The corner button and the frame-rate readout, below every popup of the canvas.
void BuildDebugCorner(RectTransform& canvas) {
    RectTransform* root = Stretched("inGameDebugObj", &canvas);
    root->transform().SetAsFirstSibling();
    auto* tool = root->gameObject()->AddComponent<Controllers::InGameDebug>();

    // A child of the tool's own object, so hiding the content leaves the object that carries
    // InGameDebug active.
    RectTransform* content = Stretched("content", root);
    content->gameObject()->AddComponent<Components::SafeArea>();
    tool->content = content->gameObject();

    engine::ui::Button* button = PushButton("debugButton", content, "DBG", {100, 100}, {0, 0}, Palette::Ink());
    // Replaces the centred placing from PushButton: 12 in from the left edge and 520 above the
    // middle.
    engine::ui::RectTransform::Of(button->gameObject())->PinTo({0, 0.5f}, {100, 100}, {12, 520});
    if (auto* text = button->transform().Find("Text"))
        text->gameObject()->GetComponent<engine::ui::Text>()->SetFontSize(34);
    auto* mask = button->gameObject()->AddComponent<Components::MaskedImage>();
    mask->shape = Components::MaskShape::Circle;
    mask->clipChildren = false;
    mask->Apply();
    tool->debugButton = button;

    engine::ui::Image* back = Box("fpsBack", content, {170, 46}, {0, 0}, {0, 0, 0, 0.45f});
    // A readout only, so presses on it go through to what lies beneath.
    back->SetRaycastTarget(false);
    // Bottom left, below the purchase row: the top bar's buttons hold the top corners.
    back->rectTransform()->PinTo({0, 0}, {170, 46}, {12, 12});
    engine::ui::Text* fps = Label("fpsText", back->rectTransform(), "", 32, {170, 46}, {0, 0}, Palette::Light());
    fps->gameObject()->AddComponent<Components::FpsCounter>()->text = fps;
}

}  // namespace

PopupDebug* BuildPopupDebug(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupDebug", &safeTf, {900, 1500});
    auto* popup = frame.root->gameObject()->AddComponent<PopupDebug>();
    popup->MainObj = frame.panel->gameObject();
    BuildRows(*popup, frame.panel);
    owner.PopupDebug = popup;

    // The canvas is the parent of the controller's rect. A controller without a parent rect still
    // gets its popup, but no corner.
    if (RectTransform* canvas = RectTransform::Of(owner.gameObject())->parentRect()) BuildDebugCorner(*canvas);
    return popup;
}

}  // namespace Scenes
