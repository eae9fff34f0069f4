/*
 * Runs the rating prompt, from reporting that it was shown to storing and reporting the answer.
 * Start wires the buttons, Show clears the stars and reports the level, and Rate saves, opens the
 * store and closes.
 */
#include "game/services/prompts/popup_rate.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/records/data_manager.h"
#include "game/services/game_services.h"

namespace Controllers {
using Milestones = Puzzle::GameServices::Milestones;

void PopupRate::Start() {
    PopupBase::Start();
    // The callback holds a Ref and checks it, so a press arriving after the popup is gone does
    // nothing.
    const engine::Ref<PopupRate> self(this);
    if (BtnRate)
        BtnRate->onClick.Add([self] {
            if (PopupRate* popup = self.get()) popup->Rate();
        });
    CloseCallback.Add([] { Puzzle::GameServices::Current().Milestone(Milestones::RateNotNow); });
}

void PopupRate::Show() {
    PopupBase::Show();
    if (Box5Star) Box5Star->Reset();
    const int level = Puzzle::Data::DataManager::Instance().UserData.CurrentLevel();
    Puzzle::GameServices::Current().Milestone(Milestones::RateShow, "Level " + std::to_string(level));
}

void PopupRate::Rate() {
    // Recorded first, so the player counts as having rated even when no store page can be opened
    // or no star was picked.
    Puzzle::Data::DataManager::Instance().SettingData.SetHasRate(true);
    if (const auto& open = Puzzle::GameServices::Current().OpenStorePage) open();
    else engine::Debug::LogWarning("PopupRate: no store page to open");
    const int stars = Box5Star ? Box5Star->GetNumStar() : 0;
    Puzzle::GameServices::Current().Milestone(Milestones::RateSubmit, {}, stars);
    Hide();
}

void PopupRate::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(Box5Star);
    map.Remap(BtnRate);
}

}  // namespace Controllers
