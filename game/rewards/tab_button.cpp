/*
 * Joins a tab to its group at start and passes clicks on to it. Without a group or an audio
 * controller the remaining steps of a click still run.
 */
#include "game/rewards/tab_button.h"

#include "game/audio/audio_controller.h"
#include "game/rewards/tab_group.h"

namespace Components {

engine::ui::Text* TabButton::label() const { return gameObject()->GetComponentInChildren<engine::ui::Text>(true); }

void TabButton::Start() {
    background = gameObject()->GetComponent<engine::ui::Image>();
    if (TabGroup* group = tabGroup.get()) group->Subscribe(this);
}

void TabButton::OnPointerClick(const engine::PointerEventData& /*event*/) {
    if (auto* audio = Controllers::AudioController::Find()) audio->PlayOneShot(Controllers::AudioController::CLICK, 1);
    if (TabGroup* group = tabGroup.get()) group->OnTabSelected(this);
    // Has to follow OnTabSelected, whose reset hides the content of every subscribed tab, this
    // one's included.
    if (tabContent) tabContent->SetActive(true);
}

void TabButton::RemapReferences(const engine::CloneMap& map) {
    map.Remap(tabGroup);
    map.Remap(background);
    map.Remap(tabContent);
}

}  // namespace Components
