#pragma once
// The owner of the three player records. Created on first use of Instance() (one per
// engine, so every fresh engine starts from the store again), which loads the records
// from the preference store, or makes new ones, and writes all three back at once.
//
// Outside a change, the user and settings records are written on every property set
// (their OnValueChanged is bound here) and the game record through SaveGame. Between
// BeginChange and EndChange (the player-progress model opens one per player action)
// those writes wait; the outermost EndChange stores every record that changed in one
// write of the preference store, then runs the callbacks. A stored text
// that cannot be read is kept under "<key>.damaged-N", reported as an error, and replaced
// by a new record.
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "game/data/records/save_game_data.h"
#include "game/data/records/setting_data.h"
#include "game/data/records/user_data.h"

namespace Puzzle::Data {

class DataManager final : public engine::EngineService {
public:
    // Created and loaded on first access.
    static DataManager& Instance();

    Data::SaveGameData SaveGameData;
    Data::UserData UserData;
    Data::SettingData SettingData;
    // Run in order after every write of the user / settings record.
    std::vector<std::function<void()>> OnUserChangeCallback;
    std::vector<std::function<void()>> OnSettingChangeCallback;

    // Writes the user record now, then runs OnUserChangeCallback.
    void SaveUserData();
    // Logs "Save Setting", writes the settings record, then runs OnSettingChangeCallback.
    void SaveSetting();
    // Writes the held game record.
    void SaveGame();
    // The given record becomes the held game record, then it is written.
    void SaveGame(Data::SaveGameData record);

    // Opens a change; changes nest, and only the outermost one's end writes.
    void BeginChange();
    // Closes a change. The outermost end writes the three records in one store write
    // (a record that did not change is not rewritten) and then runs the callbacks of
    // the records that were set meanwhile.
    void EndChange();
    bool InChange() const { return changeDepth_ > 0; }

private:
    void Load();
    void WriteRecords();
    bool loaded_ = false;
    int changeDepth_ = 0;
    bool userSet_ = false;
    bool settingSet_ = false;
};

}  // namespace Puzzle::Data
