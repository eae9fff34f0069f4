#include "game/rewards/popup_boss.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/records/data_manager.h"
#include "game/shell/main_controller.h"

namespace Controllers {

void PopupBoss::Start() {
    PopupBase::Start();
    CloseCallback.Add([this] { OnDismissed(); });
    if (Components::ButtonAd* play = btnPlay.get(); play && play->button)
        play->button->onClick.Add([this] { Play(); });
}

void PopupBoss::Play() {
    // Skipped until the level scene manager exists here: LevelSceneManager.LoadBossLevel().
    engine::Debug::LogWarning("PopupBoss: no level scene manager to load the boss level");
    Hide();
}

void PopupBoss::OnDismissed() {
    auto& records = Puzzle::Data::DataManager::Instance();
    const int number = records.UserData.CurrentLevel() + 1;
    auto& closed = records.SaveGameData.bossPopupClosed;
    if (std::find(closed.begin(), closed.end(), number) == closed.end()) closed.push_back(number);
}

void PopupBoss::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(btnPlay);
    map.Remap(descText);
}

}  // namespace Controllers
