/*
 * Runs the rate prompt from opening to answer. Start wires the buttons, Show clears the stars and
 * reports the opening, and Rate records the answer, opens the store and closes. Analytics() is
 * null until the kit is initialized, so each report is guarded by it.
 */
#include "game/services/prompts/popup_rate.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/records/data_manager.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/startup/zeo_mod.h"
#include "game/shell/main_controller.h"

namespace Controllers {
namespace {

// Only once the kit has been started: the prompt must not create the kit as a side effect.
Zeo::MOD::ZeoAnalytics* Analytics() {
    return Zeo::MOD::ZeoMOD::initialized() ? &Zeo::MOD::ZeoMOD::Analytics() : nullptr;
}

}  // namespace

void PopupRate::Start() {
    PopupBase::Start();
    const engine::Ref<PopupRate> self(this);
    if (BtnRate) BtnRate->onClick.Add([self] {
            if (PopupRate* popup = self.get()) popup->Rate();
        });
    // Captures nothing, since the report needs no state of the popup.
    CloseCallback.Add([] {
        if (auto* analytics = Analytics()) analytics->RateNotNow();
    });
}

void PopupRate::Show() {
    PopupBase::Show();
    // Clears the stars left from an earlier opening, which would otherwise be reported as this
    // one's rating.
    if (Box5Star) Box5Star->Reset();
    if (auto* analytics = Analytics()) {
        const int level = Puzzle::Data::DataManager::Instance().UserData.CurrentLevel();
        analytics->RateShow("Level " + std::to_string(level));
    }
}

void PopupRate::Rate() {
    // Stored first, so the player counts as having rated even when no main controller can open the
    // store.
    Puzzle::Data::DataManager::Instance().SettingData.SetHasRate(true);
    if (Controllers::MainController* main = MainController())
        main->OpenAppInStore();
    else
        engine::Debug::LogWarning("PopupRate: no main controller to open the store page");
    const int stars = Box5Star ? Box5Star->GetNumStar() : 0;
    if (auto* analytics = Analytics()) analytics->RateSubmit(stars);
    Hide();
}

void PopupRate::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(Box5Star);
    map.Remap(BtnRate);
}

}  // namespace Controllers
