#pragma once
// A level scene under a running main controller in a fresh engine on a temporary data
// folder: the main controller's popups with the unit popups and the offer manager, the
// real catalogue, maps, tables and offer templates, no service kit, and rewarded videos
// that are granted at once (the ad service in its debug mode). Every analytics call of
// the offers and unit popups is recorded. Helpers seed the records, open the scene and
// step frames until it is ready, and tap UI elements the way a finger does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_locator.h"
#include "game/audio/audio_controller.h"
#include "game/battle/game_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_manager.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/game_setup.h"
#include "game/rewards/offer_manager.h"
#include "game/scenes/battle_scenes.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/unit_popups.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/game_services.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "tests/support/scene_test.h"

namespace kestrel::test {

using Puzzle::GameController;
using Puzzle::OfferManager;
using Puzzle::Unit;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

inline UnitEntity Melee(int level) { return {level, Race::Melee}; }
inline UnitEntity Ranger(int level) { return {level, Race::Ranger}; }

// One analytics call: the event and its parameters ("name=value" in order).
struct LoggedEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
};

class PopupsTest : public SceneTest {
protected:
    PopupsTest() {
        StartEngine(11);
        RegisterGameTemplates();
        Scenes::RegisterBattleScenes();
        Scenes::RegisterUnitPopups();
        auto& kit = Puzzle::GameServices::Current();
        kit.ClearKit();
        kit.MakeAdsController = [] { return std::make_shared<ZeoMobileAds::ZeoMobileAdImplement>(); };
        kit.LogEventWithParams = [this](std::string_view name, const Zeo::MOD::ParamTable& params) {
            logged.push_back({std::string(name), params});
        };
        kit.AdVideoRewarded = [this](std::string_view position, std::string_view type) {
            rewarded.emplace_back(std::string(position) + ":" + std::string(type));
        };
    }
    ~PopupsTest() override { StopEngine(); }  // before `logged` and `rewarded` go: the scene reports into them

    // The main controller with its popups, as the first scene of a run makes it (the
    // first-open units are not added); videos are then granted at once.
    Controllers::MainController* StartMainController() {
        Records().UserData.SetIsFirstOpen(false);
        main = Scenes::BuildMainController();
        Frames(1);
        ZeoMobileAds::Advertisements::Instance().debugMode = true;
        return main;
    }

    // Main controller, then the level scene, stepped until its teams stand and the
    // offers have loaded.
    GameController* Open(const std::string& scene = Scenes::LEVEL_BASE_SCENE) {
        if (!main) StartMainController();
        OpenScene(
            scene, [this] { return Game() && Game()->isReady() && Offers() && Offers()->IsLoadSuccess(); }, 1500);
        return Game();  // offers placed too
    }

    Puzzle::Data::DataManager& Records() { return Puzzle::Data::DataManager::Instance(); }
    Consts::GameConfig& Config() { return Consts::GameConfig::Instance(); }
    std::map<int, UnitEntity>& SavedGrid() { return Records().SaveGameData.Units; }
    void SetLevel(int levelIndex) { Records().UserData.SetCurrentLevel(levelIndex); }
    // Every cell but `except` holds a level-0 Melee.
    void FillGrid(int except = -1) {
        for (int i = 0; i < 15; ++i)
            if (i != except) SavedGrid()[i] = Melee(0);
    }

    GameController* Game() { return engine::FindObjectOfType<GameController>(); }
    Puzzle::LevelBase* Level() { return engine::FindObjectOfType<Puzzle::LevelBase>(); }
    OfferManager* Offers() { return OfferManager::Instance(); }
    Controllers::PopupController& Popups() { return *main->Popup; }

    int CountLogged(const std::string& name) const {
        return static_cast<int>(
            std::count_if(logged.begin(), logged.end(), [&](const LoggedEvent& e) { return e.name == name; }));
    }
    // The parameters of the last call of that event ("" when it was not logged).
    std::string LastParam(const std::string& name, const std::string& param) const {
        for (auto it = logged.rbegin(); it != logged.rend(); ++it) {
            if (it->name != name) continue;
            for (const auto& [key, value] : it->params)
                if (key == param) return value;
            return "";
        }
        return "";
    }

    // Sounds played through the audio controller (made here when none runs yet).
    int CountPlays(const std::string& clip) {
        Controllers::AudioController::Instance();
        return engine::AudioSystem::Current().nullBackend()->CountPlays(clip);
    }

    // The unit on player cell i, or none.
    Unit* OnCell(int i) { return Game() ? Game()->GetUnit(i) : nullptr; }

    Controllers::MainController* main = nullptr;
    std::vector<LoggedEvent> logged;
    std::vector<std::string> rewarded;
};

}  // namespace kestrel::test
