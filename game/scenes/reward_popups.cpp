/*
 * Builds two popups, for offline earnings and for the lucky gift, plus the two long-lived
 * controllers behind those features. The popups go under the canvas's safe area and are handed to
 * the popup owner, while the controllers hang from the root of the owner's hierarchy, beside the
 * canvas. Small helpers dress the video buttons and paint the multiplier bar from its wheel's own
 * segment list. The gift itself is a world object made of a box, a touch collider and two text
 * meshes, which starts hidden under its controller.
 */
#include "game/scenes/reward_popups.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "game/rewards/fortune_wheel.h"
#include "game/rewards/lucky_reward.h"
#include "game/rewards/offline_progress.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/popup_offline_earning.h"
#include "game/rewards/reward_controller.h"
#include "game/scenes/boot_scene.h"
#include "game/services/ads/ads_icon_object.h"
#include "game/services/ads/button_ad.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using engine::ui::RectTransform;
using namespace Controllers::ShellUi;

// The "AD" mark at the top right of a video button.
ZeoMobileAds::AdsIconObject* AdMark(engine::ui::Button& button, engine::Vector2 buttonSize) {
    // The mark's place is worked out from the size passed in, which must match the size the button
    // was made with. For {620, 170} the centre is {280, 75}, so the 90 by 60 mark overhangs the
    // right edge by 15 and the top by 20.
    RectTransform* face = RectTransform::Of(button.gameObject());
    engine::ui::Image* mark =
        Box("adsIconObject", face, {90, 60}, {buttonSize.x / 2 - 30, buttonSize.y / 2 - 10}, Palette::Neutral());
    // The part over the button must let touches through, or a press on the mark would not reach
    // the button.
    mark->SetRaycastTarget(false);
    Label("Text", mark->rectTransform(), "AD", 36, {90, 60}, {0, 0}, Palette::Light());
    return mark->gameObject()->AddComponent<ZeoMobileAds::AdsIconObject>();
}

// The loading state the HUD gives the video button the player pressed.
void VideoButton(engine::ui::Button& button) {
    auto* ad = button.gameObject()->AddComponent<Components::ButtonAd>();
    // The component is told its button explicitly; both live on the same object.
    ad->button = &button;
}

// Thirty particles in a single burst, with no looping and no steady stream. The object is left
// inactive and doesn't play on awake, so it must be activated and played to be seen.
engine::ParticleSystem* CoinBurst(const std::string& name, RectTransform* parent, engine::Vector2 offset) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, {10, 10}, offset);
    auto* burst = rt->gameObject()->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->looping = false;
    burst->duration = 1;
    burst->burstCount = 30;
    burst->rateOverTime = 0;
    burst->startLifetime = 1;
    burst->startSpeed = 400;
    burst->startSize = 24;
    burst->shapeAngle = 180;
    burst->startColor = Palette::Gem();
    rt->gameObject()->SetActive(false);
    return burst;
}

// Height of the offline bar; the arrow's height is derived from it, so the two change together.
constexpr float kBarHeight = 90;

// The offline bar: milder than the result bars, x4 in the middle.
std::vector<Puzzle::FortuneWheelConfig> OfflineWheelSegments() {
    // The outer edge is one past the turning point, so that the marker there still counts.
    return {{-380, -228, 2}, {-228, -76, 3}, {-76, 76, 4}, {76, 228, 3}, {228, 381, 2}};
}

// The same shades as the result bars use for these multipliers; there is no x5 case because this
// bar stops at x4, and x2 falls to the default.
engine::Color SegmentColor(int multiply) {
    switch (multiply) {
        case 4: return {0.96f, 0.58f, 0.19f, 1};
        case 3: return {0.98f, 0.80f, 0.22f, 1};
        default: return {0.45f, 0.72f, 0.35f, 1};
    }
}

Puzzle::FortuneWheel* Wheel(RectTransform* panel, float y) {
    RectTransform* bar = RectTransform::Create("fortuneWheel", panel);
    bar->PinTo({0.5f, 0.5f}, {2 * Puzzle::FortuneWheel::HALF_WIDTH, kBarHeight}, {0, y});
    auto* wheel = bar->gameObject()->AddComponent<Puzzle::FortuneWheel>();
    // Set first, since the cells below are made from this list.
    wheel->rewards = OfflineWheelSegments();
    for (const Puzzle::FortuneWheelConfig& segment : wheel->rewards) {
        // Clipping to the half width drops the extra unit of the last segment: {228, 381} is drawn
        // as 380 - 228 = 152 wide, so its cell is 148 wide and centred at x = 304.
        const float width = std::min(segment.to, Puzzle::FortuneWheel::HALF_WIDTH) - segment.from;
        engine::ui::Image* cell = Box(fmt::format("Segment x{}", segment.multiply), bar, {width - 4, kBarHeight},
                                      {segment.from + width / 2, 0}, SegmentColor(segment.multiply));
        cell->SetRaycastTarget(false);
        Label("Text", cell->rectTransform(), fmt::format("x{}", segment.multiply), 44, {width, kBarHeight}, {0, 0},
              Palette::Light());
    }
    // Created last so that it draws over the cells, at the right-hand end of the bar, and 30 units
    // taller than it on either side.
    engine::ui::Image* arrow =
        Box("arrow", bar, {22, kBarHeight + 60}, {Puzzle::FortuneWheel::HALF_WIDTH, 0}, Palette::Ink());
    arrow->SetRaycastTarget(false);
    wheel->arrow = &arrow->transform();
    return wheel;
}

}  // namespace

Controllers::PopupOfflineEarning* BuildPopupOfflineEarning(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupOfflineEarning", &safeTf, {920, 1180});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupOfflineEarning>();
    // The popup component is on the root and MainObj is the panel, so the content can be handled
    // apart from the backdrop around it.
    popup->MainObj = frame.panel->gameObject();
    RectTransform* panel = frame.panel;

    Label("Title", panel, "WELCOME BACK", 76, {840, 110}, {0, 492}, Palette::Ink());
    // Two lines.
    Label("Subtitle", panel, "Your army earned while you were away", 40, {860, 110}, {0, 382}, Palette::Ink());
    Icon("GemIcon", panel, "gem", {150, 150}, {0, 240}, Palette::Gem());
    // The "0" here, like the "2" and "0" on the button below, is only a starting text; the labels
    // are kept in fields so that the real amounts can be written in.
    popup->gemOfflineText = Label("gemOfflineText", panel, "0", 96, {760, 130}, {0, 90}, Palette::Ink());

    popup->fortuneWheel = Wheel(panel, -80);

    // Held in a constant because the button and its ad mark must agree on the size.
    const engine::Vector2 moreSize{620, 170};
    engine::ui::Button* more = PushButton("collectMoreButton", panel, "", moreSize, {0, -290}, Palette::Accept());
    popup->collectMoreButton = more;
    RectTransform* moreFace = RectTransform::Of(more->gameObject());
    // The "x" is a label of its own, so the multiplier beside it can change as the marker moves
    // without rewriting the sign.
    Label("Times", moreFace, "x", 56, {60, 80}, {-200, 30}, Palette::Light());
    popup->collectMoreText = Label("collectMoreText", moreFace, "2", 56, {80, 80}, {-150, 30}, Palette::Light());
    popup->watchAdsGemText = Label("watchAdsGemText", moreFace, "0", 64, {400, 90}, {60, 30}, Palette::Light());
    Label("Caption", moreFace, "CLAIM MORE", 40, {560, 60}, {0, -45}, Palette::Light());
    popup->adsIconObject = AdMark(*more, moreSize);
    VideoButton(*more);

    // The plain claim has neither an ad mark nor a loading state, which sets it apart from the
    // video button above.
    popup->collectButton = PushButton("collectButton", panel, "COLLECT", {420, 120}, {0, -480}, Palette::Neutral());
    owner.PopupOfflineEarning = popup;
    return popup;
}

Controllers::PopupLuckyReward* BuildPopupLuckyReward(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupLuckyReward", &safeTf, {860, 920});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupLuckyReward>();
    popup->MainObj = frame.panel->gameObject();
    RectTransform* panel = frame.panel;

    Label("Title", panel, "LUCKY GIFT", 76, {780, 110}, {0, 360}, Palette::Ink());
    Icon("GemIcon", panel, "gem", {200, 200}, {0, 160}, Palette::Gem());
    popup->gemValue = Label("gemValue", panel, "0", 96, {700, 130}, {0, -20}, Palette::Ink());
    // Shares its centre with the gem icon, so the particles fly out of the gem.
    popup->effect = CoinBurst("effect", panel, {0, 160});

    const engine::Vector2 collectSize{520, 160};
    engine::ui::Button* collect =
        PushButton("collectButton", panel, "CLAIM", collectSize, {0, -260}, Palette::Accept());
    popup->collectButton = collect;
    // With the 520 by 160 button the mark lands at {230, 70}, in the same corner as on the offline
    // popup.
    popup->adsIconObject = AdMark(*collect, collectSize);
    VideoButton(*collect);

    // Tucked into the panel's top right corner: the button reaches x 425 and y 455 in a panel that
    // ends at 430 and 460. It has no caption, as the icon added next is its face.
    popup->BtnClose = PushButton("BtnClose", panel, "", {110, 110}, {370, 400}, Palette::Neutral());
    Icon("Icon", RectTransform::Of(popup->BtnClose->gameObject()), "close", {76, 76}, {0, 0}, Palette::Light());
    owner.PopupLuckyReward = popup;
    return popup;
}

// A bare object with the component on it; nothing needs wiring here, so it depends only on its
// parent.
Controllers::OfflineProgress* BuildOfflineProgress(engine::Transform& parent) {
    return engine::GameObject::Create("OfflineProgress", &parent)->AddComponent<Controllers::OfflineProgress>();
}

// Makes the controller and its one gift, and links them at the end.
Puzzle::RewardController* BuildRewardController(engine::Transform& parent) {
    engine::GameObject* root = engine::GameObject::Create("RewardController", &parent);
    auto* controller = root->AddComponent<Puzzle::RewardController>();

    // A gold gem with its amount above it, crossing the upper part of the level camera's
    // view, in front of the enemy side. Hidden from the start: its flight is built when it
    // first shows, and its path is fitted to the level's camera at every level start.
    engine::GameObject* object = engine::GameObject::Create("LuckyReward", &root->transform());
    // Switched off before the components are added, so LuckyReward can't start its flight while
    // its fields below are still unset.
    object->SetActive(false);
    // A wide touch area: the gem is small on a phone.
    object->AddComponent<engine::BoxCollider>()->SetSize({1.3f, 1.3f, 1.3f});
    engine::GameObject* stone = engine::GameObject::Create("Gem", &object->transform());
    // Only the stone is turned, not its parent, so the box looks like a diamond while the amount
    // above stays upright.
    stone->transform().SetLocalEulerAngles({0, 0, 45});
    auto* gem = stone->AddComponent<engine::MeshRenderer>();
    gem->mesh = engine::PrimitiveType::Box;
    // Turned by 45 degrees, this box reaches about 0.39 above its centre (0.55 x 1.414 / 2). The
    // labels start at 0.415 and 0.45, so they clear the tip; a larger gem needs them moved up.
    gem->size = {0.55f, 0.55f, 0.55f};
    gem->material().SetColor(Palette::Gold());

    // The amount, over a dark copy a little behind and below it so that it reads on every
    // map, light or dark (the copy is made first, so it is drawn first).
    const auto amountLabel = [&](const char* name, engine::Vector3 at, const engine::Color& colour) {
        engine::GameObject* label = engine::GameObject::Create(name, &object->transform());
        label->transform().SetLocalPosition(at);
        auto* text = label->AddComponent<engine::TextMesh>();
        // Anchored at the bottom centre, so a longer amount grows evenly to both sides and a
        // larger font grows upward, away from the gem.
        text->SetAnchor(engine::TextAnchor::LowerCenter);
        text->SetColor(colour);
        text->SetFontSize(48);
        text->SetCharacterSize(0.011f);
        return text;
    };
    // Offset from the gold text by 0.035 to the right, 0.035 down and 0.05 in depth. Both labels
    // need the same amount written to them, which is why the reward gets a pointer to each.
    engine::TextMesh* shadow = amountLabel("rewardShadow", {0.035f, 0.415f, 0.05f}, Palette::Ink());
    engine::TextMesh* text = amountLabel("reward", {0, 0.45f, 0}, Palette::Gold());

    auto* reward = object->AddComponent<Puzzle::LuckyReward>();
    reward->reward = text;
    reward->rewardShadow = shadow;
    reward->flightDuration = 10;
    // Where it flies without a camera; a level start fits the path to the level's view.
    reward->from = {-2, 2.5f, -2.3f};
    // The two ends differ only in x, so this path is level and 4 units long.
    reward->to = {2, 2.5f, -2.3f};
    // The fitted path is level too: y stays at 0.75 while x runs from 0.25 to 0.75, the middle
    // half of the range.
    reward->viewFrom = {0.25f, 0.75f};
    reward->viewTo = {0.75f, 0.75f};
    reward->viewDepth = 7;
    // The controller needs this pointer to reach the gift, which stays inactive until it is shown.
    controller->reward = reward;
    return controller;
}

void BuildRewardPopups(Controllers::PopupController& owner, RectTransform& safeTf) {
    BuildPopupOfflineEarning(owner, safeTf);
    BuildPopupLuckyReward(owner, safeTf);
    // The owner must already be in its place in the hierarchy, because the root found here becomes
    // the controllers' parent. Hanging them there, and not under the canvas, lets them last as
    // long as the main controller.
    engine::Transform& root = *owner.transform().root();
    BuildOfflineProgress(root);
    BuildRewardController(root);
}

// Only stores the builder for the boot scene; no popup or controller exists until that scene is
// built.
void RegisterRewardPopups() { RegisterPopupBuilder(BuildRewardPopups); }

}  // namespace Scenes
