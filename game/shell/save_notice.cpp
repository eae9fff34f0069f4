/*
 * Polls the preference store every frame and touches the notice only when the failing state
 * changes.
 */
#include "game/shell/save_notice.h"

#include "engine/core/log.h"
#include "engine/store/pref_store.h"

namespace Controllers {

// Calls Show even while saving works, so a notice left active in the scene is hidden.
void SaveNotice::Start() { Show(engine::PlayerPrefs::Store().savingFails()); }

void SaveNotice::Update() {
    const bool failing = engine::PlayerPrefs::Store().savingFails();
    if (failing != shown_) Show(failing);
}

void SaveNotice::Show(bool shown) {
    // Compares with the old state, so shown_ must change after this test.
    if (shown && !shown_)
        engine::Debug::LogWarning("Progress is not being saved: " + engine::PlayerPrefs::Store().saveProblem());
    shown_ = shown;
    if (engine::GameObject* notice = progressNotSaved.get()) notice->SetActive(shown);
}

void SaveNotice::RemapReferences(const engine::CloneMap& map) { map.Remap(progressNotSaved); }

}  // namespace Controllers
