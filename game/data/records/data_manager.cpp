#include "game/data/records/data_manager.h"

#include <string>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/common/const.h"
#include "game/data/records/record_json.h"

namespace Puzzle::Data {
namespace {

constexpr const char* kUserKey = CONST::PLAYER_PREF_USER_DATA;
constexpr const char* kSettingKey = CONST::PLAYER_PREF_SETTING_DATA;
constexpr const char* kSaveGameKey = CONST::PLAYER_PREF_SAVE_GAME_DATA;

// The stored text under `key`; a value the store holds as a number is returned in its
// text form so that it can be kept aside like any other damaged text.
std::string StoredText(const char* key) {
    const auto& values = engine::PlayerPrefs::Store().values();
    const auto it = values.find(std::string_view(key));
    if (it == values.end()) return {};
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
            else return std::to_string(v);
        },
        it->second);
}

// Reads the record stored under `key`, or gives a new one. A text that cannot be read
// is not thrown away: it is kept under "<key>.damaged-N" (a number no earlier backup
// uses) before the new record replaces it.
template <class Record, class ReadFn>
Record LoadRecord(const char* key, const char* logPrefix, ReadFn read) {
    if (!engine::PlayerPrefs::HasKey(key)) return Record{};
    const std::string text = StoredText(key);
    if (logPrefix) engine::Debug::Log(logPrefix + text);
    auto result = read(text);
    if (result) return std::move(result).value();
    const std::string backupKey = engine::PlayerPrefs::Store().KeepAside(key, text);
    engine::Debug::LogError(std::string(key) + ": the stored record could not be read (" + result.error() +
                            "); kept it under \"" + backupKey + "\" and started a new record");
    return Record{};
}

void RunCallbacks(const std::vector<std::function<void()>>& callbacks) {
    // A callback may add another; the length is read again before each call.
    for (size_t i = 0; i < callbacks.size(); ++i) {
        const auto callback = callbacks[i];
        if (callback) callback();
    }
}

}  // namespace

DataManager& DataManager::Instance() {
    DataManager& manager = engine::Engine::Current().Service<DataManager>();
    if (!manager.loaded_) manager.Load();
    return manager;
}

void DataManager::Load() {
    loaded_ = true;
    OnUserChangeCallback.clear();
    OnSettingChangeCallback.clear();
    // All three records, and the backups of any that could not be read, in one write: a
    // start killed half-way leaves the old store.
    engine::PrefStore::Batch batch(engine::PlayerPrefs::Store());
    BeginChange();

    UserData = LoadRecord<Data::UserData>(kUserKey, "User Data: ", RecordJson::ReadUserData);
    UserData.OnValueChanged = [this] { SaveUserData(); };
    SaveUserData();

    SettingData = LoadRecord<Data::SettingData>(kSettingKey, "Setting Data: ", RecordJson::ReadSettingData);
    SettingData.OnValueChanged = [this] { SaveSetting(); };
    SaveSetting();

    SaveGameData = LoadRecord<Data::SaveGameData>(kSaveGameKey, nullptr, RecordJson::ReadSaveGameData);
    SaveGame();
    EndChange();
}

void DataManager::SaveUserData() {
    if (changeDepth_ > 0) {
        userSet_ = true;
        return;
    }
    engine::PlayerPrefs::SetString(kUserKey, RecordJson::Write(UserData));
    RunCallbacks(OnUserChangeCallback);
}

void DataManager::SaveSetting() {
    if (changeDepth_ > 0) {
        settingSet_ = true;
        return;
    }
    engine::Debug::Log("Save Setting");
    engine::PlayerPrefs::SetString(kSettingKey, RecordJson::Write(SettingData));
    RunCallbacks(OnSettingChangeCallback);
}

void DataManager::SaveGame() {
    // Inside a change the game record is written at its end anyway.
    if (changeDepth_ > 0) return;
    engine::PlayerPrefs::SetString(kSaveGameKey, RecordJson::Write(SaveGameData));
}

void DataManager::BeginChange() { ++changeDepth_; }

void DataManager::EndChange() {
    if (changeDepth_ == 0) {
        engine::Debug::LogError("DataManager: a change was closed that was never opened");
        return;
    }
    if (--changeDepth_ > 0) return;
    WriteRecords();
}

void DataManager::WriteRecords() {
    const bool user = std::exchange(userSet_, false);
    const bool setting = std::exchange(settingSet_, false);
    if (setting) engine::Debug::Log("Save Setting");
    // The game record is changed in place by its users, so it is always offered; the
    // store leaves a text that did not change alone and replaces its file only once.
    const std::string userText = RecordJson::Write(UserData);
    const std::string settingText = RecordJson::Write(SettingData);
    const std::string gameText = RecordJson::Write(SaveGameData);
    engine::PlayerPrefs::SetStrings({{kUserKey, userText}, {kSettingKey, settingText}, {kSaveGameKey, gameText}});
    if (user) RunCallbacks(OnUserChangeCallback);
    if (setting) RunCallbacks(OnSettingChangeCallback);
}

void DataManager::SaveGame(Data::SaveGameData record) {
    SaveGameData = std::move(record);
    SaveGame();
}

}  // namespace Puzzle::Data
