#pragma once
// Drives a state machine (an AnimatorController) from bool and trigger parameters, and
// tells the window which state to draw and how far into it.
//
// Parameters are identified by StringToHash(name), the same id on every run; compute
// it once into a static. Setting a parameter the controller does not declare keeps the
// value (nothing reads it). A trigger stays set until a transition uses it or
// ResetTrigger clears it.
//
// Every LateUpdate (so after the frame's Update and routines) the state's clock moves
// on and at most one transition is taken: the any-state transitions first, then those
// leaving the current state, each in the order they were declared. Entering a state
// starts its clock at 0.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator_controller.h"
#include "engine/render/name_hash.h"
#include "engine/render/render_list_slot.h"

namespace engine {

class Animator : public ComponentOf<Animator> {
public:
    static constexpr int StringToHash(std::string_view name) { return NameHash(name); }

    float speed = 1;
    bool useUnscaledTime = false;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Resets the parameters to the controller's defaults and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetBool(int id, bool value) { Set(id, AnimatorParameterType::Bool, value); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(int id) { Set(id, AnimatorParameterType::Trigger, true); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // Jumps to a state now; logs a warning and does nothing for an unknown name.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // None without a controller.
    const AnimatorState* currentState() const;
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Cycles played in the current state: 0 to 1 through the first cycle, above 1 once a
    // one-shot state has finished (the window holds its last pose) or a loop goes round.
    float normalizedTime() const;
    // The state left by the last transition and how far its cross-fade has gone
    // (1 when done or when the transition had no duration).
    const AnimatorState* previousState() const;
    float transitionProgress() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the state machine on by `dt` seconds (LateUpdate calls it).
    void Step(float dt);

private:
    struct Parameter {
        int id;
        AnimatorParameterType type;
        bool value;
    };
    // Writes a parameter; a changed value lets the transitions be looked at again.
    void Set(int id, AnimatorParameterType type, bool value);
    const Parameter* FindParameter(int id) const;
    bool Holds(const AnimatorCondition& condition) const;
    enum class Gate { Open, Waiting, Closed };
    // Open: take it now. Waiting: only the exit time holds it back, so the clock alone
    // may open it. Closed: it cannot open before a parameter or the state changes.
    Gate Check(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void Enter(int state, float normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    int state_ = -1;
    float stateTime_ = 0;  // seconds in the current state (at its speed)
    int previous_ = -1;
    float fadeDuration_ = 0;
    float fadeTime_ = 0;
    // Set by a step that took no transition: until a parameter value, the state or the
    // controller changes, and while the state's normalized time stays below `wakeAt_`
    // (the earliest exit time that held a transition back; infinity for none), the next
    // steps would find the same, so they only move the clocks. `quietCount_` is the
    // controller's transition count it saw.
    bool quiet_ = false;
    float wakeAt_ = 0;
    size_t quietCount_ = 0;

private:
    friend class RenderWorld;
    RenderListSlot renderListSlot_;
};

}  // namespace engine
