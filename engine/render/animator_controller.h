#pragma once
// The data an Animator runs: parameters, states and the transitions between them.
// Built in code or read from JSON; shared (read-only) by every animator that uses it.
//
// JSON form:
//   { "name": "Character",
//     "parameters": [ { "name": "Moving", "type": "bool", "default": false },
//                     { "name": "Attacking", "type": "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "length": 1, "loop": true, "motion": "bob" },
//                 { "name": "Attack", "length": 0.5, "loop": false, "motion": "swing" } ],
//     "transitions": [
//       { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Attacking", "mode": "if" } ] },
//       { "from": "Attack", "to": "Idle", "exitTime": 1 },
//       { "from": "*", "to": "Die", "conditions": [ { "parameter": "Die", "mode": "if" } ] } ] }
// "from": "*" is any state. A condition's mode is "if" (bool true / trigger set) or
// "ifNot" (bool false). "exitTime" (normalized) makes a transition wait until the
// state has played that far. A state's "motion" names the pose the window draws
// (defaults to the state's name); "speed" scales its clock.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/result.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot };

struct AnimatorParameter {
    std::string name;
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = 0;  // id (Animator::StringToHash of the name)
    AnimatorConditionMode mode = AnimatorConditionMode::If;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    float length = 1;  // seconds of one cycle
    bool loop = true;
    float speed = 1;
    std::string motion;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;     // normalized time the source state must reach
    bool canTransitionToSelf = false;  // any-state transitions only
    float duration = 0;                // cross-fade seconds, for the window's blend
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    // Reads the JSON form above; any unknown state or parameter name is an error.
    static Result<AnimatorController> FromJson(const Json& json);
    // A JSON asset under the content root; logs and returns none when missing or bad.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);

    // Building in code. States are referred to by index; the first state added is the
    // default until SetDefaultState says otherwise.
    int AddParameter(std::string_view name, AnimatorParameterType type, bool defaultValue = false);
    int AddState(std::string_view name, float length = 1, bool loop = true, std::string_view motion = {});
    AnimatorTransition& AddTransition(int from, int to);
    AnimatorTransition& AddAnyStateTransition(int to, bool canTransitionToSelf = false);
    void SetDefaultState(int index) { defaultState_ = index; }

    const std::string& name() const { return name_; }
    std::span<const AnimatorParameter> parameters() const { return parameters_; }
    std::span<const AnimatorState> states() const { return states_; }
    std::span<const AnimatorTransition> transitions() const { return transitions_; }
    // Indices into transitions(), in their order: the any-state ones, and those leaving a
    // state (none for an unknown one). Animators step every frame and look at these only.
    std::span<const int> AnyStateTransitions() const;
    std::span<const int> TransitionsFrom(int state) const;
    int defaultState() const { return defaultState_; }
    // -1 when there is none.
    int FindState(std::string_view name) const;
    int FindStateByHash(int nameHash) const;
    const AnimatorParameter* FindParameter(int id) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;

    // Built on first use after transitions were added (a transition's `from` is fixed when
    // it is added).
    void IndexTransitions() const;
    mutable size_t indexed_ = 0;
    mutable std::vector<int> anyState_;
    mutable std::vector<std::vector<int>> fromState_;
};

}  // namespace engine
