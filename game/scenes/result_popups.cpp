/*
 * Assembles the win, loss and no-connection popups in code and leaves a pointer to each with the
 * popup owner. Win and loss run through one layout routine, which fills the fields they have in
 * common; the loss popup then adds its retry button below. The multiplier bar is painted from the
 * segment list its wheel component holds, so the drawn cells and the ranges come from one source.
 * Registration only hands over the builder; the objects are made when the boot scene is built.
 */
#include "game/scenes/result_popups.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "game/rewards/fortune_wheel.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_victory.h"
#include "game/scenes/boot_scene.h"
#include "game/services/ads/ads_icon_object.h"
#include "game/services/ads/button_ad.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_no_internet.h"
#include "game/shell/shell_ui.h"
#include "game/scenes/tutorial_content_victory.h"

namespace Scenes {
namespace {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

constexpr float kBarHeight = 96;

// One colour per multiplier, from red at x5 down to green; x2 has no case of its own and takes the
// default, as would a multiplier added later without one.
engine::Color SegmentColor(int multiply) {
    switch (multiply) {
        case 5: return {0.93f, 0.33f, 0.24f, 1};
        case 4: return {0.96f, 0.58f, 0.19f, 1};
        case 3: return {0.98f, 0.80f, 0.22f, 1};
        default: return {0.45f, 0.72f, 0.35f, 1};
    }
}

Puzzle::FortuneWheel* BuildWheel(RectTransform* panel, float y) {
    RectTransform* bar = RectTransform::Create("fortuneWheel", panel);
    bar->PinTo({0.5f, 0.5f}, {2 * Puzzle::FortuneWheel::HALF_WIDTH, kBarHeight}, {0, y});
    auto* wheel = bar->gameObject()->AddComponent<Puzzle::FortuneWheel>();
    // Filled before the cells are made, because the loop below paints from this list.
    wheel->rewards = ResultWheelSegments();
    for (const auto& segment : wheel->rewards) {
        // The last segment ends at 381, one past the bar, so it is clipped to the half width
        // before drawing. For {266, 381} that gives 380 - 266 = 114, the same width as its mirror
        // image on the left.
        const float to = std::min(segment.to, Puzzle::FortuneWheel::HALF_WIDTH);
        const float width = to - segment.from;
        // The cell is 4 units narrower than its segment, which leaves a thin gap between
        // neighbours, and is centred on it: {-380, -266} gives a 110 wide cell at x = -323. Names
        // repeat, since x2, x3 and x4 each occur twice, so a lookup by name can't tell the two
        // sides apart.
        engine::ui::Image* cell = Box(fmt::format("Segment x{}", segment.multiply), bar, {width - 4, kBarHeight},
                                      {segment.from + width / 2, 0}, SegmentColor(segment.multiply));
        cell->SetRaycastTarget(false);
        Label("Text", cell->rectTransform(), fmt::format("x{}", segment.multiply), 44, {width, kBarHeight}, {0, 0},
              Palette::Light());
    }
    // Made after the cells so that it draws over them, and 60 units taller than the bar so that it
    // stands out 30 above and below. It starts at the right-hand turning point.
    engine::ui::Image* arrow =
        Box("arrow", bar, {22, kBarHeight + 60}, {Puzzle::FortuneWheel::HALF_WIDTH, 0}, Palette::Ink());
    arrow->SetRaycastTarget(false);
    wheel->arrow = &arrow->transform();
    return wheel;
}

// A one-shot burst: with no looping and a zero rate, the 40 particles come out together and there
// is no steady stream. It neither plays on awake nor starts active, so whoever uses it must
// activate the object as well as play it.
engine::ParticleSystem* BuildBurst(const std::string& name, RectTransform* panel, engine::Vector2 at) {
    RectTransform* rt = RectTransform::Create(name, panel);
    rt->PinTo({0.5f, 0.5f}, {10, 10}, at);
    auto* burst = rt->gameObject()->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->looping = false;
    burst->duration = 1.0f;
    burst->burstCount = 40;
    burst->rateOverTime = 0;
    burst->startLifetime = 1.0f;
    burst->startSpeed = 6;
    burst->startSize = 0.25f;
    burst->shapeAngle = 180;
    burst->gravityModifier = 0.6f;
    burst->startColor = Palette::Gold();
    rt->gameObject()->SetActive(false);
    return burst;
}

// The parts both result popups share; the caller adds its component first.
void BuildResult(Controllers::PopupVictory& popup, RectTransform* panel, const std::string& title,
                 const engine::Color& titleColor) {
    // The component sits on the frame's root while MainObj is the panel inside, so the panel can
    // be handled apart from the dimmer on the root.
    popup.MainObj = panel->gameObject();
    Label("Title", panel, title, 120, {900, 170}, {0, 560}, titleColor);
    Label("Reward", panel, "REWARD", 52, {600, 80}, {0, 430}, Palette::Ink());
    popup.gemEarnInLevelText = Label("gemEarnInLevelText", panel, "+0", 120, {800, 160}, {0, 320}, Palette::Ink());
    popup.fortuneWheel = BuildWheel(panel, 110);

    popup.moreGemButton = PushButton("moreGemButton", panel, "", {600, 190}, {0, -140}, Palette::Accept());
    // The button is made with an empty caption and its own text object is switched off, because
    // two stacked labels take its place: a fixed word above and the gem amount below.
    RectTransform* more = popup.moreGemButton->gameObject()->GetComponent<RectTransform>();
    if (auto* caption = popup.moreGemButton->gameObject()->transform().Find("Text"))
        caption->gameObject()->SetActive(false);
    Label("Caption", more, "CLAIM", 48, {560, 70}, {0, 45}, Palette::Light());
    popup.watchAdsGemText = Label("watchAdsGemText", more, "0", 72, {560, 90}, {0, -30}, Palette::Light());
    auto* buttonAd = popup.moreGemButton->gameObject()->AddComponent<Components::ButtonAd>();
    buttonAd->button = popup.moreGemButton;
    engine::ui::Image* icon = Box("adIcon", more, {110, 70}, {250, 85}, Palette::Neutral());
    // The mark lies over the button's corner, so it must not take touches, or a press there would
    // miss the button.
    icon->SetRaycastTarget(false);
    Label("Text", icon->rectTransform(), "AD", 40, {110, 70}, {0, 0}, Palette::Light());
    popup.adIcon = icon->gameObject();
    popup.adIconObject = icon->gameObject()->AddComponent<ZeoMobileAds::AdsIconObject>();

    popup.skipButton = PushButton("skipButton", panel, "No, thanks", {460, 120}, {0, -350}, Palette::Neutral());
    popup.skipButtonCanvasGroup = popup.skipButton->gameObject()->AddComponent<engine::ui::CanvasGroup>();

    // The two bursts are centred on the gem amount (y 320) and on the claim button (y -140).
    popup.effect = BuildBurst("effect", panel, {0, 320});
    popup.effect2 = BuildBurst("effect2", panel, {0, -140});
    popup.tutorial = BuildResultTutorial(popup);
}

// A result opens on the level's closed fade, which already dims the field: its own
// dimmer adds less, so the battle still shows through both.
void ResultDim(const PopupFrame& frame) {
    // Changes the alpha alone and keeps the dimmer's colour; a root without an Image is left as it
    // is.
    if (auto* dim = frame.root->gameObject()->GetComponent<engine::ui::Image>()) dim->SetAlpha(0.25f);
}

void BuildPopupVictory(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupVictory", &safeTf, {980, 1400});
    ResultDim(frame);
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupVictory>();
    BuildResult(*popup, frame.panel, "VICTORY", Palette::Gold());
    owner.PopupVictory = popup;
}

void BuildPopupDefeat(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupDefeat", &safeTf, {980, 1400});
    ResultDim(frame);
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupDefeat>();
    // PopupDefeat is accepted where a PopupVictory is expected, so the shared fields are filled
    // through the base type and only the retry button is set here.
    BuildResult(*popup, frame.panel, "DEFEAT", {0.62f, 0.20f, 0.20f, 1});
    // Sits below the skip button: that one reaches down to y -410 and this one starts at -455,
    // still well inside the 1400 high panel.
    popup->retryButton =
        PushButton("retryButton", frame.panel, "RETRY BOSS", {460, 130}, {0, -520}, {0.62f, 0.20f, 0.20f, 1});
    owner.PopupDefeat = popup;
}

void BuildPopupNoInternet(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupNoInternet", &safeTf, {860, 520});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupNoInternet>();
    popup->MainObj = frame.panel->gameObject();
    // The text comes from the popup class, so the wording is changed there and not in this layout.
    Label("DescText", frame.panel, Controllers::PopupNoInternet::MESSAGE, 56, {760, 260}, {0, 80}, Palette::Ink());
    popup->BtnOk = PushButton("BtnOk", frame.panel, "OK", {360, 130}, {0, -160}, Palette::Accept());
    owner.PopupNoInternet = popup;
}

}  // namespace

// Neighbours share an edge, so the bar has no gap or overlap. Ranges include their start and
// exclude their end: a marker at -38 pays x5, one at 38 already pays x4, and one at 380 still pays
// x2. Keep the list free of gaps when changing a bound.
std::vector<Puzzle::FortuneWheelConfig> ResultWheelSegments() {
    // Symmetric about the centre; the outer edge is one past 380 so that the turning
    // point itself still lies in a segment.
    return {
        {-380, -266, 2}, {-266, -152, 3}, {-152, -38, 4}, {-38, 38, 5}, {38, 152, 4}, {152, 266, 3}, {266, 381, 2},
    };
}

// Build order is drawing order under safeTf, so the connection message comes last and shows over
// an open result.
void BuildResultPopups(Controllers::PopupController& owner, RectTransform& safeTf) {
    BuildPopupVictory(owner, safeTf);
    BuildPopupDefeat(owner, safeTf);
    BuildPopupNoInternet(owner, safeTf);
}

// Must run before "Boot" is built, since a build only uses the builders registered by then.
void RegisterResultPopups() { RegisterPopupBuilder(BuildResultPopups); }

}  // namespace Scenes
