#pragma once
// The developer's popup, opened by the small debug button (InGameDebug). It shows only
// while DebugAccess allows it. Its actions, each also callable directly:
//
//   JumpToLevel(i)     UserData.CurrentLevel = i, then the level scene manager starts
//                      over at it (a new manager on the same object loads the level and
//                      works out its rate schedule again); without one the active scene
//                      is loaded again, which builds level i
//   AddGems / TakeGems through MainController::AddGem / SpendGem (none without it)
//   AddUnit(l, race)   a unit of level l (0-based) on the first empty cell: on the
//                      battle controller's grid when a level is being arranged, else in
//                      SaveGameData.Units; the game record is written at once
//   ClearData()        PlayerPrefs::DeleteAll, fresh records in memory, and a new run
//                      from "Boot" (the old run's main controller, HUD and level scene
//                      manager are removed first, so none is doubled)
//   SetSpeed(s)        GameInfo speed 1, 3 or 5; the battle controller applies it at
//                      Fight, and at once to a battle under way
//   ApplyCameraView(i) one of CameraViews() on the main camera
//
// Clearing the data takes two presses of its button; the second within the same
// opening of the popup.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/race.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupDebug final : public engine::ComponentOf<PopupDebug, PopupBase> {
public:
    struct CameraView {
        const char* name;
        engine::Vector3 position;
        engine::Vector3 eulerAngles;
        float fieldOfView;
    };
    static const std::array<CameraView, 4>& CameraViews();
    static constexpr std::array<int, 3> SPEEDS{1, 3, 5};
    static constexpr int64_t SMALL_GEMS = 1000;
    static constexpr int64_t LARGE_GEMS = 1000000;
    static constexpr const char* FIRST_SCENE = "Boot";

    // --- set in the scene ----------------------------------------------------------------
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Button> levelDownButton;
    engine::Ref<engine::ui::Button> levelUpButton;
    engine::Ref<engine::ui::Button> jumpButton;
    engine::Ref<engine::ui::Text> gemText;
    engine::Ref<engine::ui::Button> addGemButton;      // + SMALL_GEMS
    engine::Ref<engine::ui::Button> addManyGemButton;  // + LARGE_GEMS
    engine::Ref<engine::ui::Button> takeGemButton;     // - SMALL_GEMS
    engine::Ref<engine::ui::Text> unitText;
    engine::Ref<engine::ui::Button> unitLevelDownButton;
    engine::Ref<engine::ui::Button> unitLevelUpButton;
    engine::Ref<engine::ui::Button> unitRaceButton;
    engine::Ref<engine::ui::Button> addUnitButton;
    std::vector<engine::Ref<engine::ui::Button>> speedButtons;   // one per SPEEDS entry
    std::vector<engine::Ref<engine::ui::Button>> cameraButtons;  // one per CameraViews entry
    engine::Ref<engine::ui::Button> clearDataButton;
    engine::Ref<engine::ui::Text> statusText;

    // --- what the panel has chosen ---------------------------------------------------------
    int chosenLevel = 0;      // 0-based level index
    int chosenUnitLevel = 0;  // 0-based unit level
    Puzzle::Entity::Race chosenRace = Puzzle::Entity::Race::Melee;

    // --- actions ---------------------------------------------------------------------------
    void JumpToLevel(int levelIndex);
    // False (nothing changes) without a main controller.
    bool AddGems(int64_t amount);
    // False when the balance is short or there is no main controller.
    bool TakeGems(int64_t amount);
    // The cell the unit went to; -1 when the grid is full, the level is out of range,
    // the race is not a player race, or a battle is under way.
    int AddUnit(int level, Puzzle::Entity::Race race);
    void ClearData();
    // Speeds other than 1, 3 and 5 are refused.
    bool SetSpeed(int speed);
    // False without a main camera or for an index out of range.
    bool ApplyCameraView(int index);

    // Refuses (logged) while debugging is not allowed; otherwise fills the panel and opens.
    void Show() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Wire();
    void Refresh();
    void Report(const std::string& message);
    void PressClearData();
    void StepLevel(int step);
    void StepUnitLevel(int step);
    int LastLevelIndex() const;

    bool _clearArmed = false;
};

}  // namespace Controllers
