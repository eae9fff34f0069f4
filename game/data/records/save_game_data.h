#pragma once
// The game state, stored under "SaveGameData". Changed in memory throughout play and
// written only by DataManager::SaveGame (at start-up, and when the application is
// paused or quits); it has no change notification.
#include <map>
#include <vector>

#include "game/common/date_time.h"
#include "game/common/unit_entity.h"

namespace Puzzle::Data {

struct SaveGameData {
    int NumLevelCompleted = 0;
    int NumVideoAdView = 0;
    int NumInterAdView = 0;
    int UserActiveSession = 0;
    int UserActiveDay = 0;
    DateTime LastActiveDateTime = DateTime::MinValue();
    // Local time the application last went to the background or quit; MinValue: never.
    DateTime LastOfflineDateTime = DateTime::MinValue();
    // Ids of the tutorials already run, in the order they ran.
    std::vector<int> tutorialComplete;
    bool justDefeated = false;
    // Units bought of each race; they raise the prices. Melee ("beast") starts at 1.
    int humanOwned = 0;
    int beastOwned = 1;
    int lastFreeUnitLevel = 0;
    int defeatTimes = 0;
    bool receiveFreeSpin = false;
    bool showDelete = false;
    bool showFormat = false;
    int formatFreeCount = 0;
    // Levels owned of each race, each once, in the order reached.
    std::vector<int> humanUnlocked{0};
    std::vector<int> beastUnlocked{0};
    // Level numbers (CurrentLevel + 1) whose boss popup is not offered again.
    std::vector<int> bossPopupClosed;
    // The grid: cell index 0..14 -> the unit standing there; occupied cells only.
    std::map<int, UnitEntity> Units;

    friend bool operator==(const SaveGameData&, const SaveGameData&) = default;
};

}  // namespace Puzzle::Data
