/*
 * Offers the boss fight of a level and remembers when the player turned it down. ShowIfDue asks
 * IsDue, sets the portrait and opens the popup; from there Play loads the boss level, while the
 * close callback writes the level number to the save, where IsDue finds it the next time. Callers
 * pass a level index from 0, but the save and the boss table use the number one above it.
 */
#include "game/rewards/popup_boss.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/boss_gdl.h"
#include "game/shell/popup_controller.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/i_app_parts.h"

namespace Controllers {

void PopupBoss::Start() {
    PopupBase::Start();
    CloseCallback.Add([this] { OnDismissed(); });
    if (Components::ButtonAd* play = btnPlay.get(); play && play->button) play->button->onClick.Add([this] { Play(); });
}

void PopupBoss::Play() {
    if (LevelSceneManager* levels = IAppParts::FindLevels()) levels->LoadBossLevel();
    else engine::Debug::LogWarning("PopupBoss: no level scene manager to load the boss level");
    Hide();
}

bool PopupBoss::IsDue(int levelIndex) {
    if (!Consts::GameConfig::Instance().enableBoss) return false;
    const int number = levelIndex + 1;
    const auto& closed = Puzzle::Data::DataManager::Instance().SaveGameData.bossPopupClosed;
    // Index 4 is looked up as number 5, both here and in the boss table.
    if (std::find(closed.begin(), closed.end(), number) != closed.end()) return false;
    return Puzzle::Data::BossGdl::Instance().CheckBoss(number);
}

void PopupBoss::ShowIfDue(int levelIndex) {
    PopupController* popups = IAppParts::FindPopups();
    PopupBoss* popup = popups ? popups->PopupBoss.get() : nullptr;
    if (!popup || !IsDue(levelIndex)) return;
    const auto bosses = Puzzle::Data::BossGdl::Instance().GetBossData(levelIndex + 1);
    if (!bosses.empty() && popup->bossImage) {
        const size_t at = static_cast<size_t>(bosses.front().id - 1);
        // Id 2 takes bossAvatars[1]. An id below 1, one past the end of the list or an empty name
        // leaves the image with the sprite it had.
        if (bosses.front().id >= 1 && at < popup->bossAvatars.size() && !popup->bossAvatars[at].empty())
            popup->bossImage->SetSprite(popup->bossAvatars[at]);
    }
    popup->Show();
}

void PopupBoss::OnDismissed() {
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::Introduction, [](auto& records) {
        const int number = records.UserData.CurrentLevel() + 1;
        auto& closed = records.SaveGameData.bossPopupClosed;
        // Added only when absent, so closing the popup again at the same level does not grow the
        // saved list.
        if (std::find(closed.begin(), closed.end(), number) == closed.end()) closed.push_back(number);
    });
}

void PopupBoss::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(btnPlay);
    map.Remap(descText);
    map.Remap(bossImage);
}

}  // namespace Controllers
