/*
 * Waits in a coroutine for the battle to be ready, then asks the tutorial manager to check the
 * current level.
 */
#include "game/scenes/tutorial_content_starter.h"

#include "game/common/base_controller.h"
#include "game/data/records/data_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace Scenes {

void TutorialContentStarter::Start() { StartCoroutine(StartWhenTeamsStand()); }

engine::Routine TutorialContentStarter::StartWhenTeamsStand() {
    // A missing controller also ends the wait, so the routine exits below instead of polling
    // forever.
    co_await engine::WaitUntil([this] { return !game || game->isReady(); });
    if (!game) co_return;
    co_await engine::WaitForSecondsRealtime(DELAY);
    if (!Controllers::BaseController::MainController()) co_return;
    if (Tutorial::TutorialManager* manager = Tutorial::TutorialManager::Instance())
        manager->CheckTutorial(Puzzle::Data::DataManager::Instance().UserData.CurrentLevel());
}

void TutorialContentStarter::RemapReferences(const engine::CloneMap& map) { map.Remap(game); }

}  // namespace Scenes
