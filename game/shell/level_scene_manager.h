#pragma once
// Knows which level the player is on and loads its scene. Lives in "Game" beside the
// HUD, registers with the main controller when created and survives every scene change.
//
//   Waiting    the unit catalogue or the maps are still loading; once both are loaded
//              the first LoadNextLevel, and the loading cover goes 5 s later
//   Playing    a scene of CurrentLevel() is loaded ("LevelBase", or "LevelBoss")
//   Finished   past the last level of the table: only "LevelComingSoon" loads
//
// WinLevel advances the level (saved at once), counts it, schedules the rate prompt,
// logs the milestones and loads the next scene; RestartLevel loads the same level again.
// Every scene load closes every open popup; a free-unit popup due on a level opens
// 0.25 s after its load. From level number ConfigGame::LevelStartCheckInternet on, every
// frame checks the network and opens the no-internet popup when there is none.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/base_controller.h"

namespace Controllers {

class LevelSceneManager final : public engine::ComponentOf<LevelSceneManager, BaseController> {
public:
    static constexpr const char* LEVEL_BASE = "LevelBase";
    static constexpr const char* LEVEL_BOSS = "LevelBoss";
    static constexpr const char* LEVEL_COMING_SOON = "LevelComingSoon";
    static constexpr float FREE_UNIT_DELAY = 0.25f;
    static constexpr float RATE_DELAY = 1.0f;

    // The three remote values of the rate schedule.
    struct RateSettings {
        int firstLevelShowRate = 0;
        int secondsLevelShowRate = 0;
        int numberLevelBetweenShowRate = 0;
    };
    enum class FreeUnitRule { None, Level, Defeat };

    bool isFinished = false;

    int CurrentLevel() const { return _currentLevel; }
    void LoadNextLevel();
    void WinLevel();
    void RestartLevel();
    // Writes CurrentLevel() back to UserData.CurrentLevel.
    void CalculateReplay();
    void LoadBossLevel();
    // After the no-internet popup's OK: tests the network again.
    void CheckInternet();
    // "LevelBase" for every level (also kept in GameInfo.CurrentLevelId).
    std::string GetLevelName(int index);
    int GetNumLevel() const;

    // --- the rules, on given values ------------------------------------------------------
    // The level of the first rate prompt of a run started at `currentLevel`.
    static int FirstRateLevel(int currentLevel, const RateSettings& rate);
    // Whether the free-unit popup is due on entering `currentLevel`.
    static FreeUnitRule FreeUnitDue(int currentLevel, int lastFreeUnitLevel, int defeatTimes, bool rateShowing,
                                    int levelPassedForFreeUnit, int defeatedTimesForFreeUnit,
                                    int levelEnableAutoFormat);
    // The remote values now (0 each while the service kit is not running).
    static RateSettings ReadRateSettings();

    int levelForRate() const { return _levelForRate; }
    bool rateShowing() const { return _rateShowing; }
    // Free-unit popups asked for so far (shown when the popup exists).
    int freeUnitRequests() const { return _freeUnitRequests; }
    // Rate prompts asked for so far (shown when the prompt exists).
    int rateRequests() const { return _rateRequests; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForContent();
    engine::Routine DelayShowFreeUnit();
    engine::Routine DelayShowRate();
    engine::Routine Milestones();
    void LoadScene(const std::string& name);
    void ShowRate();
    void OfferFreeUnit();
    void ShowNoInternet();

    int _currentLevel = 0;
    int _levelForRate = 0;
    std::vector<std::string> _levelNameUnloads;  // kept empty
    float _timeCheck = 60;
    float _tick = 0;
    bool _rateShowing = false;
    int _sceneLoadedListener = 0;
    int _freeUnitRequests = 0;
    int _rateRequests = 0;
};

}  // namespace Controllers
