/*
 * Builds six popups about units entirely in code: offer, free unit, unlock, collection, boss and
 * hint. RegisterUnitPopups passes BuildUnitPopups to the shell, and that function runs the six
 * builders on one owner and one parent transform. Each builder makes a frame, adds the popup's
 * component to the frame's root, points MainObj at the panel, creates the widgets and stores them
 * in the component's fields, and finally puts the popup into the owner's field. So the builders
 * decide layout and starting text, while the components receive references to whatever they need
 * to reach later. The small helpers at the top and the card and tab helpers before the collection
 * keep the looks shared between popups.
 */
#include "game/scenes/unit_popups.h"

#include <string>

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_collection.h"
#include "game/rewards/popup_free_unit.h"
#include "game/rewards/popup_hint.h"
#include "game/rewards/popup_offer.h"
#include "game/rewards/popup_unlock_unit.h"
#include "game/rewards/tab_button.h"
#include "game/rewards/tab_group.h"
#include "game/rewards/unit_card.h"
#include "game/rewards/unit_card_locked.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/boss_templates.h"
#include "game/scenes/offer_templates.h"
#include "game/screen/tab_look.h"
#include "game/services/ads/ads_icon_object.h"
#include "game/services/ads/button_ad.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_ui.h"

namespace Scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using namespace Controllers::ShellUi;

// The two race colours are used both on the free-unit cards and on the collection tabs, so a race
// keeps its colour across popups.
const Color kMelee = Color::FromHex(0xC0504D);
const Color kRanger = Color::FromHex(0x4F81BD);
// The group marks tabs by sprite: the selected one at its full colour, the others a
// shade darker (a plain image times that colour).
constexpr const char* kTabSelectedSprite = "solid:#FFFFFF";
// 0x9A is 154 of 255, so red and green drop to about 0.6 of the tab's colour; 0xA6 keeps blue at
// about 0.65.
constexpr const char* kTabIdleSprite = "solid:#9A9AA6";
const Color kLocked{0.18f, 0.18f, 0.22f, 1};

// A Box that lets presses through. Pictures lying on a button, such as the video icon or a
// portrait, use this so that the button beneath still gets the press; areas that must react
// themselves use Box directly.
Image* Deco(const std::string& name, RectTransform* parent, Vector2 size, Vector2 offset, const Color& color) {
    Image* image = Box(name, parent, size, offset, color);
    image->SetRaycastTarget(false);
    return image;
}

// A unit's picture: a framed square showing the template's avatar.
Image* AvatarFrame(RectTransform* parent, Vector2 size, Vector2 offset) {
    Image* back = Deco("AvatarFrame", parent, size, offset, {0.85f, 0.8f, 0.68f, 1});
    back->SetShape({32, 8, Palette::PanelEdge(), {0, 0, 0, 0.25f}, {0, -8}, 12});
    RectTransform* frame = back->rectTransform();
    // Taking 16 off each dimension leaves 8 on every side, the same as the frame's border, so the
    // picture does not cover the rim: a 420 frame holds a 404 picture.
    Image* avatar = Deco("unitAvatar", frame, size - Vector2(16, 16), {0, 0}, {1, 1, 1, 1});
    avatar->SetKeepProportions(true);
    // The inner picture is returned, not the frame, because the popup's unitAvatar field has to
    // refer to the image that shows the unit.
    return avatar;
}

// "DAMAGE 1.2K" style: a caption and its value label (returned).
Text* StatRow(const std::string& name, RectTransform* parent, const std::string& caption, float y) {
    // The caption spans x from -330 to -10 and the value from -10 to 350, so they meet without
    // overlapping. Widening either one means moving its centre too.
    Label(name + "Caption", parent, caption, 48, {320, 80}, {-170, y}, Palette::Ink());
    return Label(name, parent, "0", 56, {360, 80}, {170, y}, Palette::Ink());
}

// A button that also carries the loading state of a rewarded video.
Components::ButtonAd* VideoButton(const std::string& name, RectTransform* parent, const std::string& caption,
                                  Vector2 size, Vector2 offset, const Color& color) {
    engine::ui::Button* button = PushButton(name, parent, caption, size, offset, color);
    // The ad component sits on the same object as the button it refers to. Callers can keep the
    // component, as the boss popup does, or just its button, as the offer popup does.
    auto* ad = button->gameObject()->AddComponent<Components::ButtonAd>();
    ad->button = button;
    return ad;
}

}  // namespace

// The panel is 1320 high and offsets count from its centre, so content has to stay within 660 up
// or down: the title reaches 620 and the close button -595. Name and video count start blank and
// the stats at "0"; their labels are kept in the component.
Controllers::PopupOffer* BuildPopupOffer(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupOffer", &safeTf, {960, 1320});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupOffer>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "SPECIAL OFFER", 80, {880, 120}, {0, 560}, Palette::Ink());
    popup->unitAvatar = AvatarFrame(frame.panel, {420, 420}, {0, 250});
    popup->unitName = Label("unitName", frame.panel, "", 64, {800, 100}, {0, -20}, Palette::Ink());
    popup->unitName->SetFace(engine::ui::TextFace::Display);
    popup->unitDamage = StatRow("unitDamage", frame.panel, "DAMAGE", -120);
    popup->unitHealth = StatRow("unitHealth", frame.panel, "HEALTH", -210);

    // The caption is empty because the button gets an icon and a count label instead. The icon
    // spans x from -245 to -155 and the count from -150 to 250, which leaves 5 between them inside
    // a button reaching 280 each way.
    Components::ButtonAd* video = VideoButton("adsButton", frame.panel, "", {560, 150}, {0, -360}, Palette::Accept());
    RectTransform* videoRect = RectTransform::Of(video->gameObject());
    Image* icon = Deco("AdsIcon", videoRect, {90, 60}, {-200, 0}, Palette::Gold());
    Label("AdsIconText", icon->rectTransform(), "AD", 36, {90, 60}, {0, 0}, Palette::Ink());
    popup->adsIconObject = icon->gameObject()->AddComponent<ZeoMobileAds::AdsIconObject>();
    popup->adsCountText = Label("adsCountText", videoRect, "", 52, {400, 120}, {50, 0}, Palette::Light());
    popup->adsButton = video->button;

    popup->BtnClose = PushButton("BtnClose", frame.panel, "NO, THANKS", {400, 110}, {0, -540}, Palette::Neutral());
    owner.PopupOffer = popup;
    return popup;
}

// Offers two cards, one per race, with a claim button below. Both cards come from one lambda that
// returns the button and fills the popup's matching selected-frame field through its reference
// parameter, so a card's button and highlight cannot be paired wrongly.
Controllers::PopupFreeUnit* BuildPopupFreeUnit(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupFreeUnit", &safeTf, {940, 1080});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupFreeUnit>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "FREE UNIT", 80, {860, 120}, {0, 440}, Palette::Ink());
    Label("Body", frame.panel, "Pick one unit to join your army.", 46, {860, 90}, {0, 330}, Palette::Ink());

    // The free unit is the first level of its race: its portrait on the card.
    const auto choice = [&](const std::string& name, const std::string& caption, float x, const Color& color,
                            engine::Ref<GameObject>& selectedFrame) {
        // The template is picked by the visible caption: "MELEE" loads "Units/Melee 1" and
        // anything else loads "Units/Ranger 1". Changing or translating the Melee caption without
        // changing this test would put the Ranger's portrait on both cards.
        const auto unit =
            engine::Resources::Load("Units/" + std::string(caption == "MELEE" ? "Melee" : "Ranger") + " 1");
        engine::ui::Button* button = PushButton(name, frame.panel, caption, {360, 420}, {x, 40}, color);
        RectTransform* rect = RectTransform::Of(button->gameObject());
        // The label sits at the foot of the card, under the figure.
        if (engine::Transform* text = rect->transform().Find("Text"))
            RectTransform::Of(text->gameObject())->PinTo({0.5f, 0.5f}, {360, 80}, {0, -160});
        // A 300 square centred at 50 spans y from -100 to 200. That clears the label, which spans
        // -200 to -120, and stays inside the card's edge at 210.
        Image* frameBack = Deco("PortraitFrame", rect, {300, 300}, {0, 50}, Darker(color, 0.6f));
        Image* portrait = Deco("Portrait", frameBack->rectTransform(), {280, 280}, {0, 0}, Color::White());
        // A template that is missing, is not an object or has no avatar entry yields an empty
        // sprite name here, so the popup is still built.
        portrait->SetSprite(unit && unit->is_object() ? unit->value("avatar", std::string()) : std::string());
        // At 390 by 450 the highlight stands out 15 beyond each side of the 360 by 420 button. It
        // starts inactive, so neither card looks chosen at first, and as a Deco it leaves the
        // press to the button.
        Image* mark = Deco(name + "SelectedFrame", rect, {390, 450}, {0, 0}, {1, 0.85f, 0.2f, 0.45f});
        mark->gameObject()->SetActive(false);
        selectedFrame = mark->gameObject();
        return button;
    };
    // With centres at -210 and 210 the cards are 60 apart. Their highlights, 15 wider on each
    // side, still leave 30 between them.
    popup->meleeUnit = choice("meleeUnit", "MELEE", -210, kMelee, popup->meleeSelectedFrame);
    popup->rangerUnit = choice("rangerUnit", "RANGER", 210, kRanger, popup->rangerSelectedFrame);
    popup->claimButton = PushButton("claimButton", frame.panel, "CLAIM", {420, 140}, {0, -320}, Palette::Accept());
    popup->BtnClose = PushButton("BtnClose", frame.panel, "LATER", {300, 100}, {0, -460}, Palette::Neutral());
    owner.PopupFreeUnit = popup;
    return popup;
}

// Unlike the fixed titles of the other popups, this title is kept in the component along with the
// avatar, name and stats, so it can be rewritten for the unit being shown.
Controllers::PopupUnlockUnit* BuildPopupUnlockUnit(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupUnlockUnit", &safeTf, {940, 1180});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupUnlockUnit>();
    popup->MainObj = frame.panel->gameObject();
    popup->title = Label("title", frame.panel, "New Melee", 84, {860, 130}, {0, 490}, Palette::Ink());
    popup->title->SetFace(engine::ui::TextFace::Display);
    popup->unitAvatar = AvatarFrame(frame.panel, {440, 440}, {0, 190});
    popup->unitName = Label("unitName", frame.panel, "", 64, {800, 100}, {0, -90}, Palette::Ink());
    popup->unitName->SetFace(engine::ui::TextFace::Display);
    popup->unitDamage = StatRow("unitDamage", frame.panel, "DAMAGE", -190);
    popup->unitHealth = StatRow("unitHealth", frame.panel, "HEALTH", -280);
    popup->BtnClose = PushButton("BtnClose", frame.panel, "OK", {360, 130}, {0, -450}, Palette::Accept());
    owner.PopupUnlockUnit = popup;
    return popup;
}

namespace {

// Card size is shared by both card templates and the grid's cells, so that locked and unlocked
// cards line up. Three cards must also fit across the collection's viewport.
constexpr float kCardWidth = 280;
constexpr float kCardHeight = 380;

// A card of the collection: rounded, rimmed a shade darker than its face, lifted.
engine::ui::ImageShape CardShape(const Color& face) {
    engine::ui::ImageShape shape;
    shape.cornerRadius = 26;
    shape.borderWidth = 5;
    shape.borderColor = Darker(face, 0.75f);
    shape.shadowColor = {0, 0, 0, 0.3f};
    shape.shadowOffset = {0, -8};
    shape.shadowSoftness = 12;
    return shape;
}

// A pattern for the collection's cards, made with CreateTemplate and given no parent here. Its
// texts are blank because they belong to the particular unit a card will show.
Components::UnitCard* UnitCardTemplate() {
    GameObject* root = GameObject::CreateTemplate("UnitCard");
    RectTransform* rect = RectTransform::Of(root);
    rect->SetSizeDelta({kCardWidth, kCardHeight});
    Image* face = root->AddComponent<Image>();
    face->SetColor({0.98f, 0.96f, 0.9f, 1});
    face->SetShape(CardShape({0.98f, 0.96f, 0.9f, 1}));
    auto* card = root->AddComponent<Components::UnitCard>();
    card->avatar = Deco("avatar", rect, {220, 200}, {0, 70}, {1, 1, 1, 1});
    card->avatar->SetKeepProportions(true);
    // The rows are packed closely under the avatar, which ends at y -30: name -35 to -85, health
    // -90 to -134, damage -134 to -178. The card ends at -190, so a taller row needs the others
    // moved.
    card->unitName = Label("unitName", rect, "", 38, {260, 50}, {0, -60}, Palette::Ink());
    card->unitHealth = Label("unitHealth", rect, "", 34, {260, 44}, {0, -112}, Color::FromHex(0x2E7D32));
    card->unitDmg = Label("unitDmg", rect, "", 34, {260, 44}, {0, -156}, Color::FromHex(0xB23A2E));
    return card;
}

// Same size and picture position as the unlocked card, but with a lock below the picture in place
// of the name and stats.
Components::UnitCardLocked* LockedCardTemplate() {
    GameObject* root = GameObject::CreateTemplate("UnitCardLocked");
    RectTransform* rect = RectTransform::Of(root);
    rect->SetSizeDelta({kCardWidth, kCardHeight});
    Image* face = root->AddComponent<Image>();
    face->SetColor({0.42f, 0.42f, 0.46f, 1});
    face->SetShape(CardShape({0.42f, 0.42f, 0.46f, 1}));
    auto* card = root->AddComponent<Components::UnitCardLocked>();
    // The picture as a silhouette: drawn in one dark tint.
    card->avatar = Deco("avatar", rect, {220, 200}, {0, 70}, kLocked);
    card->avatar->SetKeepProportions(true);
    Icon("Locked", rect, "lock", {110, 110}, {0, -100}, Palette::Light());
    return card;
}

// Hands the pieces of one tab back to the caller: the viewport object that is switched on and off,
// the content that the grid lays out, and the scroll component. The pointers own nothing.
struct CollectionTab {
    GameObject* tab = nullptr;
    RectTransform* content = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
};

CollectionTab BuildCollectionTab(const std::string& name, RectTransform* panel) {
    CollectionTab made;
    // A Box rather than a Deco, so raycasts are not switched off on the area that carries the
    // ScrollRect.
    Image* viewport = Box(name, panel, {940, 1300}, {0, -100}, {0, 0, 0, 0.06f});
    made.tab = viewport->gameObject();
    made.tab->AddComponent<engine::ui::RectMask>();
    RectTransform* content = RectTransform::Create(name + "Content", viewport->rectTransform());
    // Anchored along the viewport's top edge with the pivot at the top, so the content takes the
    // viewport's full width and grows downwards. Its height starts at zero and is left to the
    // grid's fitContent.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* grid = content->gameObject()->AddComponent<engine::ui::LayoutGroup>();
    grid->kind = engine::ui::LayoutKind::Grid;
    grid->cellSize = {kCardWidth, kCardHeight};
    // Three 280 cards, two gaps of 20 and 20 of padding at each side make 920, which fits the 940
    // viewport. A fourth column would not fit, and horizontal scrolling is off below.
    grid->constraintCount = 3;
    grid->spacing = {20, 20};
    grid->padding = {20, 20, 20, 20};
    grid->childAlignment = engine::ui::TextAnchor::UpperCenter;
    grid->fitContent = true;
    made.content = content;
    made.scroll = made.tab->AddComponent<engine::ui::ScrollRect>();
    made.scroll->SetContent(content);
    made.scroll->horizontal = false;
    return made;
}

// The race colour stays on the face whether the tab is selected or not; the sprite and the shape
// are what change. The TabLook gets both shapes, made from that same colour.
Components::TabButton* BuildTabButton(const std::string& name, RectTransform* row, const std::string& caption, float x,
                                      const Color& color, Components::TabGroup* group, GameObject* content) {
    Image* face = Box(name, row, {440, 120}, {x, 0}, color);
    Text* label = Label("Label", face->rectTransform(), caption, 52, {440, 120}, {0, 0}, Palette::Light());
    // Without an idle image a tab's background goes off: the label keeps it pressable.
    label->SetRaycastTarget(true);
    label->SetFontStyle(engine::ui::FontStyle::Bold);
    auto* tab = face->gameObject()->AddComponent<Components::TabButton>();
    auto* look = face->gameObject()->AddComponent<Components::TabLook>();
    look->activeSprite = kTabSelectedSprite;
    look->activeShape = TabShape(color, true);
    look->idleShape = TabShape(color, false);
    // New tabs start with the idle sprite. The caller must then give the selected sprite to the
    // tab whose content is visible.
    face->SetSprite(kTabIdleSprite);
    tab->tabGroup = group;
    tab->tabContent = content;
    return tab;
}

}  // namespace

Controllers::PopupCollection* BuildPopupCollection(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupCollection", &safeTf, {1000, 1760});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupCollection>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "COLLECTION", 80, {900, 120}, {0, 810}, Palette::Ink());

    // Beast stands for Melee here and Human for Ranger, as the captions and scroll fields below
    // show. Keep the pairs together when editing, or a tab will open the other race's cards.
    const CollectionTab beast = BuildCollectionTab("BeastTab", frame.panel);
    const CollectionTab human = BuildCollectionTab("HumanTab", frame.panel);
    // Both viewports fill the same rectangle of the panel, so one must be off or they would
    // overlap. This has to match the tab that is given the selected sprite below.
    human.tab->SetActive(false);

    RectTransform* row = RectTransform::Create("Tabs", frame.panel);
    // The row spans y from 600 to 720, between the title's lower edge at 750 and the viewports'
    // top at 550. Inside it the 440 wide tabs, centred at -230 and 230, leave a gap of 20.
    row->PinTo({0.5f, 0.5f}, {920, 120}, {0, 660});
    auto* group = row->gameObject()->AddComponent<Components::TabGroup>();
    // These must be the same strings the tabs were built with: TabLook holds the selected sprite's
    // name as its activeSprite, so a different name here would no longer match it.
    group->tabIdle = kTabIdleSprite;
    group->tabSelected = kTabSelectedSprite;
    group->colorSelected = Palette::Light();
    group->colorIdle = {0.85f, 0.85f, 0.88f, 1};
    popup->BeastTabButton = BuildTabButton("BeastTabButton", row, "MELEE", -230, kMelee, group, beast.tab);
    popup->HumanTabButton = BuildTabButton("HumanTabButton", row, "RANGER", 230, kRanger, group, human.tab);
    // The Melee tab is the one open at first.
    if (Image* face = popup->BeastTabButton->gameObject()->GetComponent<Image>()) face->SetSprite(kTabSelectedSprite);

    popup->BeastTab = beast.tab;
    popup->HumanTab = human.tab;
    popup->BeastTabContent = beast.content;
    popup->HumanTabContent = human.content;
    popup->scrollRectMelee = beast.scroll;
    popup->scrollRectRanger = human.scroll;
    // One pair of templates serves both tabs; the cards differ by what is written into them, not
    // by race.
    popup->unlockCardTemplate = UnitCardTemplate();
    popup->lockCardTemplate = LockedCardTemplate();
    popup->BtnClose = PushButton("BtnClose", frame.panel, "CLOSE", {360, 110}, {0, -820}, Palette::Neutral());
    owner.PopupCollection = popup;
    return popup;
}

// Shows a boss portrait, a description and a fight button that carries the rewarded-video state.
// The portraits of the listed boss templates are gathered here once, while the popup is being
// built.
Controllers::PopupBoss* BuildPopupBoss(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupBoss", &safeTf, {920, 1000});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupBoss>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "BOSS FIGHT", 84, {860, 130}, {0, 390}, Palette::Ink());
    // The level's boss in a dark-red frame, a skull badge at its corner.
    Image* mark = Deco("BossMark", frame.panel, {250, 250}, {0, 160}, Color::FromHex(0x7B1F1F));
    popup->bossImage = Deco("bossImage", mark->rectTransform(), {230, 230}, {0, 0}, Color::White());
    for (const std::string& path : BossTemplatePaths()) {
        const auto data = engine::Resources::Load(path);
        // A template that fails to load still adds an entry, an empty one, so positions keep
        // matching BossTemplatePaths: if the second fails, the third boss's avatar is still at
        // index 2.
        popup->bossAvatars.push_back(data && data->is_object() ? data->value("avatar", std::string()) : std::string());
    }
    // The first boss is only a starting picture. An empty list, or a first entry with no avatar,
    // leaves the image without a sprite.
    if (!popup->bossAvatars.empty() && !popup->bossAvatars.front().empty())
        popup->bossImage->SetSprite(popup->bossAvatars.front());
    // The badge is 90 wide and centred at 110, so it reaches 155 and hangs 30 past the frame's
    // edge at 125, on the lower right.
    Icon("Icon", mark->rectTransform(), "boss", {90, 90}, {110, -110}, Palette::Light());
    popup->descText = Label("descText", frame.panel, "A mighty boss guards this level. Beat it for a big reward!", 46,
                            {820, 200}, {0, -70}, Palette::Ink());
    popup->btnPlay = VideoButton("btnPlay", frame.panel, "FIGHT", {420, 140}, {0, -260}, Color::FromHex(0xB23A2E));
    popup->BtnClose = PushButton("BtnClose", frame.panel, "LATER", {300, 100}, {0, -400}, Palette::Neutral());
    owner.PopupBoss = popup;
    return popup;
}

// Shows the hints one page at a time in a masked area, with buttons to step through them. Adding a
// string to the array is enough to add a page.
Controllers::PopupHint* BuildPopupHint(Controllers::PopupController& owner, RectTransform& safeTf) {
    PopupFrame frame = Popup("PopupHint", &safeTf, {960, 1200});
    auto* popup = frame.root->gameObject()->AddComponent<Controllers::PopupHint>();
    popup->MainObj = frame.panel->gameObject();
    Label("Title", frame.panel, "HINTS", 80, {880, 120}, {0, 510}, Palette::Ink());

    Image* pages = Box("Pages", frame.panel, {880, 760}, {0, 40}, {0, 0, 0, 0.05f});
    pages->gameObject()->AddComponent<engine::ui::RectMask>();
    RectTransform* content = Stretched("Content", pages->rectTransform());
    const char* hints[] = {
        "Drop a unit on another of the same race and level to merge them into a stronger one.",
        "Melee units fight up close: put them in the front row. Rangers shoot from the back.",
        "Stuck? Watch videos on an offer beside the grid to earn a powerful unit.",
    };
    int n = 0;
    for (const char* hint : hints) {
        // The counter is raised before use, so the pages are named Hint1, Hint2 and Hint3. Each is
        // stretched over the whole content and gets no offset of its own here.
        RectTransform* page = Stretched("Hint" + std::to_string(++n), content);
        Label("Text", page, hint, 52, {800, 600}, {0, 0}, Palette::Ink());
    }
    auto* snap = pages->gameObject()->AddComponent<engine::ui::ScrollSnap>();
    // The content is handed over after the loop, when its pages already exist.
    snap->SetContent(content);
    // The arrows share some height with the close button, but they start 310 from the centre while
    // that button ends at 180, so they do not touch.
    snap->SetPreviousButton(PushButton("BtnPrevious", frame.panel, "<", {140, 140}, {-380, -420}, Palette::Neutral()));
    snap->SetNextButton(PushButton("BtnNext", frame.panel, ">", {140, 140}, {380, -420}, Palette::Neutral()));
    popup->scrollSnap = snap;
    popup->BtnClose = PushButton("BtnClose", frame.panel, "GOT IT", {360, 120}, {0, -500}, Palette::Accept());
    owner.PopupHint = popup;
    return popup;
}

// The builders' return values can be dropped because each popup has already been stored in the
// owner. The offer manager is ensured last, once the offer popup is in place.
void BuildUnitPopups(Controllers::PopupController& owner, RectTransform& safeTf) {
    BuildPopupOffer(owner, safeTf);
    BuildPopupFreeUnit(owner, safeTf);
    BuildPopupUnlockUnit(owner, safeTf);
    BuildPopupCollection(owner, safeTf);
    BuildPopupBoss(owner, safeTf);
    BuildPopupHint(owner, safeTf);
    EnsureOfferManager();
}

// Passes on the function without building anything itself; the owner and parent transform come
// from whoever calls it.
void RegisterUnitPopups() { RegisterPopupBuilder(BuildUnitPopups); }

}  // namespace Scenes
