/*
 * Builds the stand of a unit offer from JSON and gives access to the offer manager.
 * BuildOfferTemplate checks the race before it creates anything, lays out pedestal, pressable
 * figure and video badge, and stores the parts in the UnitOffer that drives them; OfferObject on
 * the root then points at that offer. The level label starts empty and the badge starts at zero
 * watched videos.
 */
#include "game/scenes/offer_templates.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/content/template_registry.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battlefield/map_data.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/offer_object.h"
#include "game/rewards/unit_offer.h"
#include "game/shell/shell_ui.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::ui::RectTransform;
using Puzzle::Entity::Race;
using namespace Controllers::ShellUi;

namespace {

// Moves each channel a quarter of the way to 1, so 0.6 becomes 0.7 and 1 stays 1. Alpha is kept.
Color Lighter(const Color& c) {
    const auto up = [](float v) { return v + (1 - v) * 0.25f; };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

// Any race other than Melee gets the second colour. The avatar's placeholder sprites below repeat
// these two values as text, so change them together.
Color RaceColor(Race race) { return race == Race::Melee ? Color::FromHex(0xC0504D) : Color::FromHex(0x4F81BD); }

// A missing colour and one that is not text both give nothing, and the caller falls back to the
// race's colour without an error.
std::optional<Color> ReadColor(const nlohmann::json& data) {
    auto it = data.find("color");
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return Puzzle::MapData::ParseColor(it->get<std::string>());
}

// A decoration: it must not take the press meant for the figure.
engine::ui::Image* Deco(const std::string& name, RectTransform* parent, engine::Vector2 size, engine::Vector2 offset,
                        const Color& color) {
    engine::ui::Image* image = Box(name, parent, size, offset, color);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

engine::GameObject* BuildOfferTemplate(const nlohmann::json& data, std::string_view path) {
    // The default applies only when the key is absent; a "race" of another JSON type makes value()
    // throw.
    const std::string raceName = data.value("race", std::string());
    if (raceName != "Melee" && raceName != "Ranger") {
        engine::Debug::LogError(fmt::format("Template '{}': an offer needs \"race\" Melee or Ranger", path));
        return nullptr;
    }
    const Race race = raceName == "Melee" ? Race::Melee : Race::Ranger;
    const int adsRequired = data.value("adsRequired", Puzzle::UnitOffer::DEFAULT_ADS_REQUIRED);
    // This colour reaches only the frame, in its lighter form. The avatar's placeholder follows
    // the race even when the data names a colour.
    const Color figure = ReadColor(data).value_or(RaceColor(race));

    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name. "Offers/Melee/Melee 4" gives "Melee 4".
    GameObject* root = GameObject::CreateTemplate(std::string(path.substr(path.rfind('/') + 1)));
    RectTransform* rootRect = RectTransform::Of(root);
    rootRect->StretchToParent();
    rootRect->SetSizeDelta({0, 0});
    auto* object = root->AddComponent<Puzzle::OfferObject>();

    // Child 0: the pedestal.
    Deco("Stand", rootRect, {200, 46}, {0, -82}, {0.32f, 0.26f, 0.2f, 1});

    // Child 1: the offer, a pressable figure.
    engine::ui::Image* press = Box("Offer", rootRect, {160, 170}, {0, 10}, {1, 1, 1, 0.08f});
    RectTransform* offerRect = press->rectTransform();
    // The offered unit's portrait, in its race's colour until the offer names the unit.
    Deco("Frame", offerRect, {156, 156}, {0, 10}, Lighter(figure));
    engine::ui::Image* avatar = Deco("Avatar", offerRect, {146, 146}, {0, 10}, {1, 1, 1, 1});
    avatar->SetSprite(race == Race::Melee ? "solid:#C0504D" : "solid:#4F81BD");
    avatar->SetKeepProportions(true);
    engine::ui::Text* levelText = Label("LevelText", offerRect, "", 34, {150, 44}, {0, -62}, Palette::Light());
    // The offer sits on the box that takes the press, while frame and avatar let presses through
    // to it.
    auto* offer = press->gameObject()->AddComponent<Puzzle::UnitOffer>();
    offer->race = race;
    offer->adsRequired = adsRequired;
    offer->unitAvatar = avatar;
    offer->levelText = levelText;

    // Child 2: the video badge and its count, the pill as wide as the count needs right
    // of the video mark.
    constexpr float kBadgeHeight = 52;
    constexpr float kMarkRoom = 50;
    offer->adsCountText = Badge("VideoBadge", rootRect, Puzzle::UnitOffer::AdsCountText(0, adsRequired), 28,
                                kBadgeHeight, {0, 94}, kMarkRoom, "AdsCount");
    // Badge returns the count's text, so the pill itself is reached as the text's parent. The mark
    // is placed in it, and the offer keeps it as adsBadge.
    RectTransform* badgeRect = RectTransform::Of(offer->adsCountText->gameObject()->transform().parent()->gameObject());
    RectTransform* mark = RectTransform::Create("AdIcon", badgeRect);
    mark->PinTo({0, 0.5f}, {38, 28}, {14, 0});
    auto* markImage = mark->gameObject()->AddComponent<engine::ui::Image>();
    markImage->SetColor(Palette::Light());
    markImage->SetSprite("icon:video");
    markImage->SetRaycastTarget(false);
    offer->adsBadge = badgeRect->gameObject();

    object->offer = offer;
    return root;
}

void RegisterOfferTemplates() { engine::TemplateRegistry::RegisterBuilder("Offer", BuildOfferTemplate); }

Puzzle::OfferManager* BuildOfferManager() {
    // Always creates an object; use EnsureOfferManager where a manager may already exist.
    return GameObject::Create("OfferManager")->AddComponent<Puzzle::OfferManager>();
}

Puzzle::OfferManager* EnsureOfferManager() {
    if (Puzzle::OfferManager* manager = Puzzle::OfferManager::Instance()) return manager;
    return BuildOfferManager();
}

}  // namespace Scenes
