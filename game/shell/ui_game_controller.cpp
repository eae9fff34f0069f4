/*
 * Switches the HUD's parts on and off as the game moves between arranging, fighting, winning and
 * deleting, and wires its buttons to the popups. Awake registers the controller and settles the
 * first gift; Start then reads the wallet, adds the click handlers and starts the music. Each
 * SetUIOn... method switches only the parts it names, so what shows depends on the calls before
 * it. Entering a level runs as a coroutine guarded by _entering, while the other states apply at
 * once.
 */
#include "game/shell/ui_game_controller.h"

#include "game/common/set_active.h"
#include "game/screen/popup_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/audio/popup_setting.h"
#include "game/battlefield/environment_manager.h"
#include "game/common/config_game.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/services/game_services.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/i_app_parts.h"
#include "game/rewards/popup_collection.h"
#include "game/services/prompts/popup_update_new_version.h"
#include "game/shell/popup_controller.h"

namespace Controllers {
namespace {

Puzzle::Data::UserData& User() { return Puzzle::Data::DataManager::Instance().UserData; }

}  // namespace

void UIGameController::Awake() {
    IsDestroyed = false;
    engine::DontDestroyOnLoad(gameObject());
    if (IAppParts* parts = IAppParts::Find()) {
        parts->Register(*this);
        if (!User().ReceiveFirstOpenGem()) {
            const int gift = Consts::GameConfig::Instance().gemGiftFirstOpen;
            // The amount and the flag change in the same Commit, so the gift is not given again on
            // the next start. The lambda holds its own copy of gift.
            Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::FirstGift,
                                                            [gift](auto& data) {
                                                                data.UserData.SetGem(gift);
                                                                data.UserData.SetReceiveFirstOpenGem(true);
                                                            });
            Puzzle::GameServices::Current().Earn(gift, "Init");
        }
    }
    _camera = engine::Camera::main();
    // Read once here, so levelWhenStart() keeps the level of this start while CurrentLevel moves
    // on.
    _levelWhenStart = User().CurrentLevel();
}

void UIGameController::Start() {
    User().SetIsFirstTimePlaying(false);
    // Shows the saved amount without counting; later changes go through UpdateGemBox, which counts
    // for GEM_COUNT_TIME.
    if (GemBox) GemBox->UpdateGemImmediately(User().Gem());
    if (BtnSetting) BtnSetting->onClick.Add([this] { OnSetting(); });
    if (BtnCollection) BtnCollection->onClick.Add([this] { OnCollection(); });
    if (levelProgress) levelProgress->Init();
    // HideAll has to come before the version check below, or it would close the update popup that
    // check may have just shown.
    if (PopupController* popups = IAppParts::FindPopups()) popups->HideAll();
    if (ConfigGame::LastestVersionCode > 1) {
        if (PopupController* popups = IAppParts::FindPopups())
            if (PopupUpdateNewVersion* update = popups->PopupUpdateNewVersion.get()) update->Show();
    }
    // The audio controller lives for the run from here on; the battle and the popups
    // play their effects through it.
    AudioController::Instance().PlayLoop(MUSIC);
    // The video buttons show their loading state while the video service asks a network.
    if (auto& follow = Puzzle::GameServices::Current().FollowVideoLoading) {
        // Both callbacks keep a Ref and test it on each call, because the service may call them
        // after this HUD is gone.
        engine::Ref<UIGameController> self(this);
        follow(
            [self] {
                if (self) self->StartLoadingWatchRewardAd();
            },
            [self] {
                if (self) self->StopLoadingWatchRewardAd();
            });
    }
}

void UIGameController::OnSetting() {
    Puzzle::GameServices::Current().Event("main_setting");
    PopupController* popups = IAppParts::FindPopups();
    if (PopupSetting* popup = popups ? popups->PopupSetting.get() : nullptr) popup->Show();
}

void UIGameController::OnCollection() {
    PopupController* popups = IAppParts::FindPopups();
    if (PopupCollection* popup = popups ? popups->PopupCollection.get() : nullptr) popup->Show();
}

bool UIGameController::IsShow() {
    const auto& data = Puzzle::Data::DataManager::Instance();
    const auto& done = data.SaveGameData.tutorialComplete;
    // A level tutorial is over once run to its end, or once the player has passed its
    // level without finishing it (it only ever runs at its own level).
    const auto over = [&](int step) {
        // The comparison is strict, so a tutorial still counts as open at its own level. With an
        // empty list and CurrentLevel 3, steps 0 and 1 are over but step 3 is not; at level 4 all
        // three are.
        return std::find(done.begin(), done.end(), step) != done.end() || data.UserData.CurrentLevel() > step;
    };
    return over(0) && over(1) && over(3);
}

void UIGameController::SetUIOnPlaying() {
    // A second call during the animation restarts it; otherwise two routines would show and hide
    // the same buttons. The flag is set before the start because the routine clears it when it
    // ends.
    if (_entering) StopCoroutine(_entry);
    _entering = true;
    _entry = StartCoroutine(EntryAnimation());
    if (LevelSceneManager* levels = IAppParts::FindLevels()) SetLevelTitle(levels->CurrentLevel());
}

void UIGameController::PopIn(engine::ui::Button* button) {
    if (!button) return;
    button->gameObject()->SetActive(IsShow());
    engine::Transform& tf = button->transform();
    // Ends any earlier tween on this transform first, so it cannot fight the new one over the
    // scale. The button then grows from 0.8 to 1 in 0.3 s, and stays inactive if IsShow says no.
    engine::Tweens::Kill(&tf);
    tf.SetLocalScale({POP_SCALE, POP_SCALE, POP_SCALE});
    engine::Tweens::Scale(tf, 1.0f, POP_TIME).SetEase(engine::Ease::OutBounce);
}

engine::Routine UIGameController::EntryAnimation() {
    // Hiding at the end of the frame overrides whatever else switched the buttons on during it.
    co_await engine::WaitForEndOfFrame{};
    Puzzle::SetActive(BtnSetting.get(), false);
    Puzzle::SetActive(BtnCollection.get(), false);
    co_await engine::WaitForSeconds(ENTRY_DELAY);
    PopIn(BtnSetting.get());
    PopIn(BtnCollection.get());
    // Polls because the environment manager may not exist yet; until it reports success,
    // isEntering() stays true.
    co_await engine::WaitUntil([] {
        auto* maps = Puzzle::EnvironmentManager::Instance();
        return maps && maps->IsLoadSuccess;
    });
    if (levelProgress) levelProgress->UpdateProgress();
    Puzzle::SetActive(GemBox.get(), true);
    Puzzle::SetActive(LevelTitle.get(), true);
    _entering = false;
}

// Skips the delay and the pop, and shows both buttons without asking IsShow.
void UIGameController::SetUIOnPlayingImmediately() {
    Puzzle::SetActive(BtnSetting.get(), true);
    Puzzle::SetActive(BtnCollection.get(), true);
    Puzzle::SetActive(levelProgress.get(), true);
    Puzzle::SetActive(GemBox.get(), true);
    Puzzle::SetActive(LevelTitle.get(), true);
}

void UIGameController::SetUIOnFight() {
    Puzzle::SetActive(BtnSetting.get(), false);
    Puzzle::SetActive(BtnCollection.get(), false);
    Puzzle::SetActive(levelProgress.get(), false);
}

void UIGameController::SetUIOnWin() {
    // Levels count from 0 in the data, so the event sends one more: CurrentLevel 4 is reported as
    // 5.
    Puzzle::GameServices::Current().Event("gameplay_next", "level_name", User().CurrentLevel() + 1);
    SetUIOnFight();
}

void UIGameController::SetUIOnDelete() {
    SetUIOnFight();
    Puzzle::SetActive(LevelTitle.get(), false);
    Puzzle::SetActive(GemBox.get(), false);
}

void UIGameController::SetUIComingSoon() { SetUIOnFight(); }

void UIGameController::SetLevelTitle(int levelVal) {
    if (LevelTitle) LevelTitle->SetText("Level " + std::to_string(levelVal + 1));
}

void UIGameController::SetLevelBoss() {
    // Stays until the next SetLevelTitle, which SetUIOnPlaying calls.
    if (LevelTitle) LevelTitle->SetText("LEVEL BOSS");
}

void UIGameController::UpdateGemBox() {
    if (GemBox) GemBox->UpdateGem(User().Gem(), GEM_COUNT_TIME);
}

void UIGameController::HideFakeLoading() {
    if (FakeLoading) FakeLoading->SetActive(false);
}

void UIGameController::HandleReplay() {
    LevelSceneManager* levels = IAppParts::FindLevels();
    if (!levels) return;
    levels->CalculateReplay();
    levels->LoadNextLevel();
}

void UIGameController::StartLoadingWatchRewardAd() {
    engine::Debug::Log("Start loadding watch reward ad");
    // The button is set from outside; with none set, the call only logs.
    if (buttonAdsTrigger) buttonAdsTrigger->SetLoading();
}

void UIGameController::StopLoadingWatchRewardAd() {
    if (buttonAdsTrigger) buttonAdsTrigger->SetLoadDone();
}

// Points a clone's references at the cloned objects. A new Ref field needs its own line here, or
// the copy would keep using the original's object.
void UIGameController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(BtnSetting);
    map.Remap(GemBox);
    map.Remap(BtnCollection);
    map.Remap(levelProgress);
    map.Remap(LevelTitle);
    map.Remap(FakeLoading);
    map.Remap(buttonAdsTrigger);
    map.Remap(_camera);
}

}  // namespace Controllers
