/*
 * Create fills in the delay and action before it starts Run, which reads both from the fields.
 */
#include "game/shell/call_after_delay.h"

#include "engine/core/game_object.h"

namespace Controllers {

CallAfterDelay* CallAfterDelay::Create(float delay, std::function<void()> action) {
    engine::GameObject* go = engine::GameObject::Create("CallAfterDelay");
    engine::DontDestroyOnLoad(go);
    auto* call = go->AddComponent<CallAfterDelay>();
    call->delay = delay;
    call->action = std::move(action);
    call->StartCoroutine(call->Run());
    return call;
}

engine::Routine CallAfterDelay::Run() {
    co_await engine::WaitForSeconds(delay);
    // Runs a copy, so an action that reassigns the field does not destroy itself midway; an empty
    // one is skipped.
    if (auto fn = action) fn();
    engine::Destroy(gameObject());
}

}  // namespace Controllers
