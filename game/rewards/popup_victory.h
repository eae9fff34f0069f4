#pragma once
// The victory popup, opened by the battle controller 2.5 s after a won battle. It pays
// the level's win reward (the boss reward after a boss fight) and offers to multiply it
// with the fortune wheel: the skip button collects the base amount; the more-gems
// button stops the marker and collects the amount times the segment's multiplier, free
// the very first time (`SaveGameData.receiveFreeSpin`) and after a rewarded video
// afterwards. Once the gems are added the popup owner runs the final action: the next
// level after a normal victory, a replay after a boss victory.
//
// Per opening: buttons shown -> one collect -> buttons hidden -> gems added 1 s (base)
// or 1.5 s (multiplied) later -> final action. A collect is taken once; a video that
// completes after another collect pays nothing more.
//
// PopupDefeat derives from it and changes the reward, the labels and the final action
// through the virtual steps below.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/rewards/fortune_wheel.h"
#include "game/shell/popup_full_screen.h"
#include "game/tutorial/tutorial.h"

namespace ZeoMobileAds {
class AdsIconObject;
}

namespace Controllers {

class LevelSceneManager;
class PopupController;

class PopupVictory : public engine::ComponentOf<PopupVictory, PopupFullScreen> {
public:
    static constexpr float SKIP_DELAY = 2.0f;
    static constexpr float SKIP_FADE = 0.5f;
    static constexpr float BASE_PAY_DELAY = 1.0f;
    static constexpr float MULTIPLIED_PAY_DELAY = 1.5f;
    static constexpr float COUNT_DURATION = 0.5f;
    static constexpr float LEVEL_END_DELAY = 2.0f;
    static constexpr const char* COIN_SOUND = "Audios/CoinCollect";

    // --- set in the scene ----------------------------------------------------------------
    engine::Ref<engine::ui::Text> gemEarnInLevelText;
    engine::Ref<engine::ui::Text> watchAdsGemText;
    engine::Ref<engine::ui::Button> skipButton;
    engine::Ref<engine::ui::CanvasGroup> skipButtonCanvasGroup;
    engine::Ref<engine::ui::Button> moreGemButton;
    engine::Ref<engine::GameObject> adIcon;
    engine::Ref<ZeoMobileAds::AdsIconObject> adIconObject;
    engine::Ref<engine::ParticleSystem> effect;
    engine::Ref<engine::ParticleSystem> effect2;
    engine::Ref<Puzzle::FortuneWheel> fortuneWheel;
    engine::Ref<Tutorial::Tutorial> tutorial;  // run on the first result ever

    // --- per opening -------------------------------------------------------------------
    int64_t GemEarn = 0;
    int Multiply = 1;
    std::string PosName = "WinLevel";

    // Opens after a won battle.
    virtual void Show(bool isBossMode);
    using PopupFullScreen::Show;

    void Setup(int64_t gem);
    void SetUpGem(int64_t gem);
    // A gem amount as this popup writes it. Every amount it shows (the reward, the
    // multiplied reward, the count between them) takes one form, set by the largest it
    // may show (the reward times the wheel's top multiplier): in full with thousands
    // separated below FULL_LIMIT ("+341" beside "1,705"), else all in that largest
    // amount's unit of FormatMoney ("+34.1K" beside "170.5K").
    std::string GemText(int64_t value) const;
    static constexpr int64_t FULL_LIMIT = 100000;
    int64_t GetGemNormal() const { return GemEarn; }
    int64_t GetGemAds() const;

    // The steps a defeat changes.
    virtual std::string GetAdsPosition() const { return "video_win_claim"; }
    // 2 s later: the level result (0 won, 1 lost), then the level end analytics.
    virtual void LogLevelEnd();
    virtual std::string GetClickGemPosition() const { return "win_more_coin_click"; }
    virtual std::string GetGetGemPosition() const { return "win_more_coin_get"; }
    virtual void DisableButton();
    virtual void EnableButton();

    // The buttons' actions.
    void OnSkip();
    void OnMoreGem();

    bool collected() const { return _collected; }

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // The opening shared by both results: the reward, the final action, then the show.
    void Open(int64_t gem, std::function<void()> finalAction);
    // Logs the level end after LEVEL_END_DELAY with `result`.
    static void LogLevelEndLater(int result);
    // The collect common to every button: buttons hidden, `effect` played, the coin sound.
    void BeginCollect();
    void PlayEffect(engine::ParticleSystem* system);
    static void EarnVirtualCurrency(int64_t amount, const std::string& source);
    static void LogEvent(const std::string& name);
    // The multiplied payout's common steps: buttons hidden, the label counting up, both
    // effects, the coin sound.
    void CollectMultiplied();
    void OnVideoRewarded();
    // The main controller's popup owner, else the nearest above.
    PopupController* PopupOwner() const;

    static LevelSceneManager* Levels();
    // Adds the level just played to `bossPopupClosed` (once).
    static void CloseBossPopupOfLevel();
    // A level without a reward row pays nothing (logged).
    static int64_t RewardOrZero(const std::optional<int64_t>& gem, const char* what);

    bool _collected = false;
};

}  // namespace Controllers
