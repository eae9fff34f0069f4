#pragma once
// The popups of the unit offers and the unit meta features, built with the main
// controller's popups under its safeTf and set in their fields of the popup owner:
//
//   PopupOffer        full screen: unitAvatar, unitName, unitDamage, unitHealth, the video
//                     button adsButton (ButtonAd; AdsIcon; adsCountText), BtnClose
//   PopupFreeUnit     meleeUnit / rangerUnit (each with its SelectedFrame), claimButton,
//                     BtnClose
//   PopupUnlockUnit   full screen: title, unitAvatar, unitName, unitDamage, unitHealth,
//                     BtnClose ("OK")
//   PopupCollection   full screen: the tab row (BeastTabButton, HumanTabButton), the tabs
//                     BeastTab / HumanTab, each a scroll view (scrollRectMelee,
//                     scrollRectRanger) of a three-column card grid (BeastTabContent,
//                     HumanTabContent); card templates UnitCard and UnitCardLocked
//   PopupBoss         descText, btnPlay ("FIGHT", a ButtonAd), BtnClose ("LATER")
//   PopupHint         full screen: three hint pages in a ScrollSnap with BtnPrevious and
//                     BtnNext, BtnClose
//
// RegisterUnitPopups (once per engine, before "Boot" is built) adds them to every later
// build of the main controller, together with the persistent offer manager.
namespace Controllers {
class PopupBoss;
class PopupCollection;
class PopupController;
class PopupFreeUnit;
class PopupHint;
class PopupOffer;
class PopupUnlockUnit;
}  // namespace Controllers

namespace engine::ui {
class RectTransform;
}

namespace Scenes {

void RegisterUnitPopups();
// Every popup below, and the offer manager when none runs yet.
void BuildUnitPopups(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

Controllers::PopupOffer* BuildPopupOffer(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);
Controllers::PopupFreeUnit* BuildPopupFreeUnit(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);
Controllers::PopupUnlockUnit* BuildPopupUnlockUnit(Controllers::PopupController& owner,
                                                   engine::ui::RectTransform& safeTf);
Controllers::PopupCollection* BuildPopupCollection(Controllers::PopupController& owner,
                                                   engine::ui::RectTransform& safeTf);
Controllers::PopupBoss* BuildPopupBoss(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);
Controllers::PopupHint* BuildPopupHint(Controllers::PopupController& owner, engine::ui::RectTransform& safeTf);

}  // namespace Scenes
