#pragma once
// The owner of the three player records. Created on first use of Instance() (one per
// engine, so every fresh engine starts from the store again), which loads the records
// from the preference store, or makes new ones, and writes all three back at once.
//
// The user and settings records are written on every property set (their
// OnValueChanged is bound here); the game record only through SaveGame. A stored text
// that cannot be read is kept under "<key>.damaged", reported as an error, and replaced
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

private:
    void Load();
    bool loaded_ = false;
};

}  // namespace Puzzle::Data
