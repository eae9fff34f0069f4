// One record write of the preference store as the game makes it: the whole store
// (the three records and the kit's keys) written to a temporary file, flushed to disk,
// renamed over the old one and the folder flushed, so a kill at any instant leaves the
// old or the new content.
//
// The store lives in a scratch folder under the system's temporary folder (the same
// disk as the data folder on most machines; TMPDIR moves it).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/pref_store.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/record_json.h"
#include "game/data/records/save_game_data.h"
#include "game/data/records/setting_data.h"
#include "game/data/records/user_data.h"

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "k15-perf-store-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_RecordWrite(benchmark::State& state) {
    engine::Engine eng;
    ScratchFolder folder;
    engine::PrefStore store(folder.path());
    // A player some way in: a full grid, tutorials done, a few kit keys.
    Puzzle::Data::SaveGameData save;
    for (int cell = 0; cell < 15; ++cell) save.Units[cell] = Puzzle::UnitEntity{cell % 7, Puzzle::Entity::Race::Melee};
    for (int id = 0; id < 12; ++id) save.tutorialComplete.push_back(id);
    Puzzle::Data::UserData user;
    user.SetCurrentLevel(40);
    user.SetGem(123456789);
    using Puzzle::Data::RecordJson;
    store.SetString("SaveGameData", RecordJson::Write(save));
    store.SetString("SettingData", RecordJson::Write(Puzzle::Data::SettingData{}));
    for (const char* key : {"ZeoPluginsUserActive", "ZeoDoneGDPR", "propertyCurrentDay", "propertyCurrentLevel"})
        store.SetInt(key, 1);
    int64_t gems = 0;
    for (auto _ : state) {
        user.SetGem(++gems);
        store.SetString("UserData", RecordJson::Write(user));
    }
    state.counters["bytes"] = static_cast<double>(store.Serialize().size());
    if (store.lastWriteFailed()) state.SkipWithError("the store could not write");
}
BENCHMARK(BM_RecordWrite)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// One purchase as the game commits it: the unit on the grid, the purchase counter, the
// unlocked level and the price, all three records in one replace of the store's file.
void BM_PurchaseCommit(benchmark::State& state) {
    ScratchFolder folder;
    engine::EngineOptions options;
    options.dataDir = folder.path();
    engine::Engine eng(options);
    using Puzzle::Data::PlayerProgress;
    PlayerProgress& progress = PlayerProgress::Instance();
    progress.Commit(Puzzle::Data::ProgressAction::Debug, [](Puzzle::Data::DataManager& data) {
        for (int id = 0; id < 12; ++id) data.SaveGameData.tutorialComplete.push_back(id);
        data.UserData.SetCurrentLevel(40);
        data.UserData.SetGem(int64_t{1} << 50);
    });
    for (const char* key : {"ZeoPluginsUserActive", "ZeoDoneGDPR", "propertyCurrentDay", "propertyCurrentLevel"})
        engine::PlayerPrefs::SetInt(key, 1);
    const int before = engine::PlayerPrefs::Store().writes();
    int cell = 0;
    for (auto _ : state) {
        progress.Commit(Puzzle::Data::ProgressAction::Purchase, [&](Puzzle::Data::DataManager& data) {
            // A full grid turns over: every purchase changes it.
            data.SaveGameData.Units[cell] = Puzzle::UnitEntity{(cell / 15) % 7, Puzzle::Entity::Race::Melee};
            cell = (cell + 1) % 15;
            data.SaveGameData.beastOwned += 1;
            progress.SpendGem(126);
        });
    }
    state.counters["writes_per_action"] =
        static_cast<double>(engine::PlayerPrefs::Store().writes() - before) / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(engine::PlayerPrefs::Store().Serialize().size());
    if (engine::PlayerPrefs::Store().lastWriteFailed()) state.SkipWithError("the store could not write");
}
BENCHMARK(BM_PurchaseCommit)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

}  // namespace
