/*
 * Runs an animator's state machine from its controller's data. LateUpdate scales the frame's time
 * and gives it to Step, which moves the clocks, asks Check about the candidate transitions and
 * passes the first open one to Take. SetController, Play and Take all change state through Enter,
 * which sets the state's clock and clears quiet_. A parameter write that changes a value clears
 * quiet_ too, so the next Step looks at the transitions again.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_world.h"

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    quiet_ = false;
    // Indices and clocks mean nothing under another controller, so they go even when the new one
    // is null; a state_ of -1 makes Step do nothing.
    state_ = previous_ = -1;
    stateTime_ = fadeTime_ = fadeDuration_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) parameters_.push_back({p.id, p.type, p.defaultValue});
    // An out-of-range default is pulled in: with 3 states, 7 enters state 2. The empty test comes
    // first because clamp needs an upper bound that is not below 0.
    if (!controller_->states().empty())
        Enter(std::clamp(controller_->defaultState(), 0, static_cast<int>(controller_->states().size()) - 1), 0);
}

void Animator::Set(int id, AnimatorParameterType type, bool value) {
    for (Parameter& p : parameters_)
        if (p.id == id) {
            // Writing the same value each frame keeps the quiet shortcut. The stored type stays as
            // declared, so a trigger written through SetBool is still consumed by Take.
            if (p.value != value) quiet_ = false;
            p.value = value;
            return;
        }
    parameters_.push_back({id, type, value});
    quiet_ = false;
}

const Animator::Parameter* Animator::FindParameter(int id) const {
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(id);
    return p && p->value;
}

void Animator::ResetTrigger(int id) {
    for (Parameter& p : parameters_)
        if (p.id == id) {
            if (p.value) quiet_ = false;
            p.value = false;
        }
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator.Play: no state named '" + std::string(stateName) + "' on " + name());
        return;
    }
    previous_ = state_;
    // With no fade duration, transitionProgress reports 1 at once, so a jump never blends.
    fadeDuration_ = fadeTime_ = 0;
    Enter(index, normalizedTime);
}

const AnimatorState* Animator::currentState() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->states()[static_cast<size_t>(state_)];
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* s = currentState();
    return s ? std::string_view(s->name) : std::string_view();
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorState* s = currentState();
    return s && s->nameHash == NameHash(stateName);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = currentState();
    // Not wrapped for loops: 1.5 s into a 0.5 s state gives 3. AddState keeps the length above
    // zero for this division.
    return s ? stateTime_ / s->length : 0;
}

const AnimatorState* Animator::previousState() const {
    if (!controller_ || previous_ < 0) return nullptr;
    return &controller_->states()[static_cast<size_t>(previous_)];
}

float Animator::transitionProgress() const { return fadeDuration_ > 0 ? std::min(1.0f, fadeTime_ / fadeDuration_) : 1; }

void Animator::Awake() {
    // A controller given before the object woke (scene builders) starts here if not yet.
    if (controller_ && state_ < 0) SetController(controller_);
}

void Animator::OnEnable() { RenderWorld::Register(this); }
void Animator::OnDisable() { RenderWorld::Unregister(this); }

void Animator::LateUpdate() { Step((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

bool Animator::Holds(const AnimatorCondition& condition) const {
    const bool value = GetBool(condition.parameter);
    return condition.mode == AnimatorConditionMode::If ? value : !value;
}

Animator::Gate Animator::Check(const AnimatorTransition& t) const {
    if (t.from == AnimatorTransition::kAnyState) {
        // Without this, an any-state transition on a bool that stays true would restart its own
        // target on every step.
        if (t.to == state_ && !t.canTransitionToSelf) return Gate::Closed;
    } else if (t.from != state_) {
        return Gate::Closed;
    }
    // Conditions and exit time read nothing that the other changes: their order is free.
    if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const AnimatorCondition& c) { return Holds(c); }))
        return Gate::Closed;
    // Reaching the exit time exactly is enough: with exitTime 1, a 0.5 s state opens at 0.5 s. A
    // transition with neither conditions nor exit time opens on the first step.
    if (t.exitTime && normalizedTime() < *t.exitTime) return Gate::Waiting;
    return Gate::Open;
}

void Animator::Take(const AnimatorTransition& t) {
    // Only triggers named by the transition being taken are consumed; other set triggers wait for
    // a transition of their own, and bools keep their value.
    for (const AnimatorCondition& c : t.conditions)
        if (const Parameter* p = FindParameter(c.parameter); p && p->type == AnimatorParameterType::Trigger)
            ResetTrigger(c.parameter);
    // Must be saved before Enter overwrites state_.
    previous_ = state_;
    fadeDuration_ = t.duration;
    fadeTime_ = 0;
    Enter(t.to, 0);
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    quiet_ = false;
    // Turns cycles into seconds: 0.5 in a 2 s state starts at 1 s, and a negative start becomes 0.
    // The state must be a valid index.
    stateTime_ = std::max(0.0f, normalizedTime) * controller_->states()[static_cast<size_t>(state)].length;
}

void Animator::Step(float dt) {
    const AnimatorState* s = currentState();
    if (!s) return;
    // The state's own speed scales only its clock, not the fade: with dt 0.1 and speed 2,
    // stateTime_ gains 0.2 and fadeTime_ 0.1.
    stateTime_ += dt * s->speed;
    fadeTime_ += dt;
    const std::span<const AnimatorTransition> all = controller_->transitions();
    // Tested after the clocks move, so an exit time reached in this very step is not missed. The
    // count catches transitions added to the controller since the last full look.
    if (quiet_ && quietCount_ == all.size() && normalizedTime() < wakeAt_) return;
    float wake = std::numeric_limits<float>::infinity();
    // Any-state transitions win over the current state's own.
    for (const std::span<const int> candidates :
         {controller_->AnyStateTransitions(), controller_->TransitionsFrom(state_)})
        for (const int i : candidates) {
            const AnimatorTransition& t = all[static_cast<size_t>(i)];
            const Gate gate = Check(t);
            // The earliest waiting exit time decides: 0.8 and 1 give a wake-up at 0.8.
            if (gate == Gate::Waiting) wake = std::min(wake, *t.exitTime);
            if (gate != Gate::Open) continue;
            Take(t);
            return;
        }
    quiet_ = true;
    wakeAt_ = wake;
    quietCount_ = all.size();
}

}  // namespace engine
