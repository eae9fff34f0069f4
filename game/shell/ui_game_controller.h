#pragma once
// The HUD, drawn above every level scene: the level title, the gem box, the
// level-progress strip, the settings and collection buttons and the loading cover that
// hides the first level scene while it settles. It lives in "Game", survives every
// scene change and is driven from outside: the level scene manager says which level
// loads, the battle controller says when a battle, a new-unit presentation or delete
// mode starts and ends, the main controller asks for the gem box to count.
//
//   Level entering   title at once; settings and collection pop in after 0.5 s (when the
//                    tutorial allows: steps 0, 1 and 3 done); gem box, title and the
//                    strip's markers once the maps are loaded
//   Arranging        settings, collection, gem box, title (+ strip until the first fight)
//   Fight, victory   gem box and title only
//   Delete mode      nothing
//   Past the last    gem box and title only
//
// The strip starts visible; SetUIOnFight, SetUIOnWin, SetUIOnDelete and SetUIComingSoon
// hide it, and only SetUIOnPlayingImmediately shows it again.
//
// When created with a main controller it registers as its `UIGame` and, on the very
// first start, sets the wallet to `gemGiftFirstOpen` (set, not added).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/base_controller.h"
#include "game/rewards/gem_box.h"
#include "game/services/ads/button_ad.h"
#include "game/shell/level_progress.h"

namespace Controllers {

class UIGameController final : public engine::ComponentOf<UIGameController, BaseController> {
public:
    static constexpr const char* MUSIC = "Audios/Bg";
    static constexpr float ENTRY_DELAY = 0.5f;
    static constexpr float POP_SCALE = 0.8f;
    static constexpr float POP_TIME = 0.3f;
    static constexpr float GEM_COUNT_TIME = 0.5f;

    // --- set in the scene ----------------------------------------------------------------
    engine::Ref<engine::ui::Button> BtnSetting;
    engine::Ref<Components::GemBox> GemBox;
    engine::Ref<engine::ui::Button> BtnCollection;
    engine::Ref<Components::LevelProgress> levelProgress;
    engine::Ref<engine::ui::Text> LevelTitle;
    engine::Ref<engine::GameObject> FakeLoading;

    // The video button pressed last; gets the loading state while its video is fetched.
    engine::Ref<Components::ButtonAd> buttonAdsTrigger;

    void SetUIOnPlaying();
    void SetUIOnPlayingImmediately();
    void SetUIOnFight();
    void SetUIOnWin();
    void SetUIOnDelete();
    void SetUIComingSoon();
    // "Level " + (levelVal + 1).
    void SetLevelTitle(int levelVal);
    void SetLevelBoss();
    void UpdateGemBox();
    void HideFakeLoading();
    void HandleReplay();
    // Tutorials 0, 1 and 3 are over (run to their end, or their level passed): the
    // settings and collection buttons may show.
    static bool IsShow();
    void StartLoadingWatchRewardAd();
    void StopLoadingWatchRewardAd();

    int levelWhenStart() const { return _levelWhenStart; }
    // The entry animation is running.
    bool isEntering() const { return _entering; }

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine EntryAnimation();
    void OnSetting();
    void OnCollection();
    static void PopIn(engine::ui::Button* button);

    int _levelWhenStart = 0;
    engine::Ref<engine::Camera> _camera;
    engine::RoutineHandle _entry;
    bool _entering = false;
};

}  // namespace Controllers
