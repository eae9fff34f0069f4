/*
 * Each lookup asks Find() afresh and keeps nothing, so the result follows a part that was replaced
 * or has gone; a missing app and a missing part both give null, leaving callers one check.
 */
#include "game/shell/i_app_parts.h"

namespace Controllers {

PopupController* IAppParts::FindPopups() {
    const IAppParts* parts = Find();
    return parts ? parts->Popups() : nullptr;
}

UIGameController* IAppParts::FindHud() {
    const IAppParts* parts = Find();
    return parts ? parts->Hud() : nullptr;
}

LevelSceneManager* IAppParts::FindLevels() {
    const IAppParts* parts = Find();
    return parts ? parts->Levels() : nullptr;
}

Puzzle::GameController* IAppParts::FindBattle() {
    const IAppParts* parts = Find();
    return parts ? parts->Battle() : nullptr;
}

Puzzle::RewardController* IAppParts::FindLuckyReward() {
    const IAppParts* parts = Find();
    return parts ? parts->LuckyReward() : nullptr;
}

}  // namespace Controllers
