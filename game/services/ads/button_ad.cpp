/*
 * Keeps three things in step for a rewarded-video button: the _isLoading flag, the button's
 * interactable state and the animator's Loading bool. SetLoading enters the waiting state, and
 * SetLoadDone leaves it through a delayed coroutine that ends in LoadDone. Missing button or
 * animator references are skipped.
 */
#include "game/services/ads/button_ad.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Components {
namespace {

const char* BoolText(bool v) { return v ? "True" : "False"; }

}  // namespace

void ButtonAd::OnEnable() {
    if (auto* b = button.get()) b->SetInteractable(true);
    _isLoading = false;
    if (isPingPong)
        if (auto* a = _animator.get()) a->SetBool(PingPong, true);
}

void ButtonAd::SetLoading() {
    auto* b = button.get();
    engine::Debug::Log(std::string("Set Loading: ") + BoolText(_isLoading) + " " + BoolText(b && b->interactable()));
    if (auto* a = _animator.get()) a->SetBool(Loading, true);
    _isLoading = true;
    if (b) b->SetInteractable(false);
}

void ButtonAd::SetLoadDone() {
    // An inactive button gets no coroutine; OnEnable makes it pressable again when it is next
    // shown.
    if (gameObject()->activeInHierarchy()) StartCoroutine(DelayLoadDone());
}

engine::Routine ButtonAd::DelayLoadDone() {
    co_await engine::WaitForSeconds(LOAD_DONE_DELAY);
    LoadDone();
}

void ButtonAd::LoadDone() {
    auto* b = button.get();
    engine::Debug::Log(std::string("Set Load Done: ") + BoolText(_isLoading) + " " + BoolText(b && b->interactable()));
    // Of two LoadDone calls in a row, the second stops here.
    if (!_isLoading) return;
    if (auto* a = _animator.get()) a->SetBool(Loading, false);
    if (b) b->SetInteractable(true);
    _isLoading = false;
}

void ButtonAd::RemapReferences(const engine::CloneMap& map) {
    map.Remap(button);
    map.Remap(_animator);
}

}  // namespace Components
