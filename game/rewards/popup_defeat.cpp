/*
 * Runs the defeat screen on top of PopupVictory, with its own gem amount and its own next step.
 * Show takes the losing reward of the mode just played and passes a level restart as what follows.
 * In boss mode there is also a retry button, whose handler pays the same gems but puts the boss
 * level in place of the restart.
 */
#include "game/rewards/popup_defeat.h"

#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/gem_manager.h"
#include "game/services/analytics/level_event.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/popup_controller.h"

namespace Controllers {

void PopupDefeat::Show(bool isBossMode) {
    const auto gem = isBossMode ? Puzzle::Data::BossGdl::Instance().GetGemLoseForLevel()
                                : Puzzle::Data::GemManager::Instance().GetGemLoseForLevel();
    Open(RewardOrZero(gem, isBossMode ? "boss earn" : "earn"), [] {
        CloseBossPopupOfLevel();
        if (auto* levels = Levels()) levels->RestartLevel();
    });
    if (retryButton) retryButton->gameObject()->SetActive(isBossMode);
}

void PopupDefeat::LogLevelEnd() { LogLevelEndLater(Zeo::MOD::LevelEvent::RESULT_DEFEAT); }

void PopupDefeat::DisableButton() {
    PopupVictory::DisableButton();
    if (retryButton) retryButton->gameObject()->SetActive(false);
}

void PopupDefeat::EnableButton() {
    PopupVictory::EnableButton();
    if (retryButton) retryButton->gameObject()->SetActive(true);
}

void PopupDefeat::OnRetry() {
    // Stops a retry once the gems have been collected, so they are not paid a second time.
    if (_collected) return;
    BeginCollect();
    EarnVirtualCurrency(GemEarn, PosName);
    // The next step is replaced before DelayAddGem starts the payment. Without a popup controller
    // the gems are still paid, but no boss level is set to follow.
    if (PopupController* owner = PopupOwner())
        owner->FinalAction = [] {
            if (auto* levels = Levels()) levels->LoadBossLevel();
        };
    DelayAddGem(BASE_PAY_DELAY, GemEarn);
    LogLevelEnd();
}

void PopupDefeat::Start() {
    PopupVictory::Start();
    if (retryButton) retryButton->onClick.Add([this] { OnRetry(); });
}

void PopupDefeat::RemapReferences(const engine::CloneMap& map) {
    PopupVictory::RemapReferences(map);
    map.Remap(retryButton);
}

}  // namespace Controllers
