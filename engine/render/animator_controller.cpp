/*
 * Builds animator controllers, in code or from JSON, and answers lookups on them. FromJson reads
 * parameters, then states, then the default state, then transitions, because the later parts name
 * things the earlier ones must already have added; the first error ends the read. Load wraps the
 * result in a shared const pointer. Names are matched through NameHash with a linear scan, while
 * transitions are grouped by source state in an index that is rebuilt on demand when the counts
 * change.
 */
#include "engine/render/animator_controller.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/name_hash.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char above 127 can give.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A field of the wrong type counts as missing, here and in the helpers below: a "length" written
// as the string "2" yields the fallback, not 2 and not an error.
std::string StringField(const Json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

float FloatField(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

bool BoolField(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

const Json& ArrayField(const Json& j, const char* key) {
    // Static because a reference to it is returned; callers can then loop over a missing array as
    // an empty one.
    static const Json empty = Json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

}  // namespace

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, bool defaultValue) {
    parameters_.push_back({std::string(name), NameHash(name), type, defaultValue});
    return static_cast<int>(parameters_.size() - 1);
}

int AnimatorController::AddState(std::string_view name, float length, bool loop, std::string_view motion) {
    AnimatorState s;
    s.name = std::string(name);
    s.nameHash = NameHash(name);
    // Animator::normalizedTime divides by the length, so a zero or negative one becomes 0.001 s.
    s.length = std::max(length, 1e-3f);
    s.loop = loop;
    s.motion = motion.empty() ? s.name : std::string(motion);
    states_.push_back(std::move(s));
    return static_cast<int>(states_.size() - 1);
}

// The reference points into transitions_, so adding another transition may invalidate it. Finish
// filling one in before adding the next.
AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(int to, bool canTransitionToSelf) {
    AnimatorTransition& t = AddTransition(AnimatorTransition::kAnyState, to);
    t.canTransitionToSelf = canTransitionToSelf;
    return t;
}

int AnimatorController::FindState(std::string_view name) const { return FindStateByHash(NameHash(name)); }

// Returns the first match, so of two states with equal hashes the later one cannot be reached by
// name. AddState does not check for this; FromJson does.
int AnimatorController::FindStateByHash(int nameHash) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(int id) const {
    for (const AnimatorParameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

Result<AnimatorController> AnimatorController::FromJson(const Json& json) {
    if (!json.is_object()) return Error{"an animator controller is a JSON object"};
    AnimatorController c(StringField(json, "name"));

    for (const Json& p : ArrayField(json, "parameters")) {
        const std::string name = StringField(p, "name");
        if (name.empty()) return Error{"a parameter has no name"};
        // A missing type means bool, and lowering the case lets "Trigger" pass as "trigger".
        const std::string type = Lower(StringField(p, "type", "bool"));
        if (type != "bool" && type != "trigger")
            return Error{fmt::format("parameter '{}' has unknown type '{}'", name, type)};
        c.AddParameter(name, type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger,
                       BoolField(p, "default", false));
    }
    for (const Json& s : ArrayField(json, "states")) {
        const std::string name = StringField(s, "name");
        if (name.empty()) return Error{"a state has no name"};
        if (c.FindState(name) >= 0) return Error{"state '" + name + "' is listed twice"};
        const int index =
            c.AddState(name, FloatField(s, "length", 1), BoolField(s, "loop", true), StringField(s, "motion"));
        // AddState takes no speed, so it is written afterwards through the index just returned.
        c.states_[static_cast<size_t>(index)].speed = FloatField(s, "speed", 1);
    }
    // With at least one state, the initial defaultState_ of 0 is a valid index when the JSON names
    // no default.
    if (c.states_.empty()) return Error{"an animator controller needs at least one state"};
    if (const std::string def = StringField(json, "defaultState"); !def.empty()) {
        const int index = c.FindState(def);
        if (index < 0) return Error{"default state '" + def + "' is not a state"};
        c.defaultState_ = index;
    }
    for (const Json& t : ArrayField(json, "transitions")) {
        const std::string fromName = StringField(t, "from", "*");
        const std::string toName = StringField(t, "to");
        // A failed FindState also gives -1, the value of kAnyState, so the index alone cannot tell
        // a misspelt name from "*". The check on fromName below keeps such a transition from
        // applying to every state.
        const int from = fromName == "*" ? AnimatorTransition::kAnyState : c.FindState(fromName);
        const int to = c.FindState(toName);
        if (fromName != "*" && from < 0) return Error{"transition from unknown state '" + fromName + "'"};
        if (to < 0) return Error{"transition to unknown state '" + toName + "'"};
        AnimatorTransition& tr = c.AddTransition(from, to);
        tr.canTransitionToSelf = BoolField(t, "canTransitionToSelf", false);
        tr.duration = std::max(0.0f, FloatField(t, "duration", 0));
        // Stays unset when missing or not a number, and the transition then opens on its
        // conditions alone.
        if (auto it = t.find("exitTime"); it != t.end() && it->is_number()) tr.exitTime = it->get<float>();
        for (const Json& cond : ArrayField(t, "conditions")) {
            const std::string param = StringField(cond, "parameter");
            // An undeclared parameter reads as false in Animator::GetBool until someone sets it,
            // so an "ifNot" on a misspelt name would hold without any sign of the mistake.
            if (!c.FindParameter(NameHash(param))) return Error{"condition on unknown parameter '" + param + "'"};
            // Compared in lower case, so the documented "ifNot" matches "ifnot".
            const std::string mode = Lower(StringField(cond, "mode", "if"));
            if (mode != "if" && mode != "ifnot")
                return Error{fmt::format("condition on '{}' has unknown mode '{}'", param, mode)};
            tr.conditions.push_back(
                {NameHash(param), mode == "if" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot});
        }
    }
    return c;
}

// Both a failed load and bad contents are logged and give null, which Animator::SetController
// accepts as having no controller.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    auto json = Resources::TryLoad(path);
    if (!json) {
        Debug::LogError("AnimatorController.Load: " + json.error());
        return nullptr;
    }
    auto controller = FromJson(json.value());
    if (!controller) {
        Debug::LogError("AnimatorController.Load: '" + std::string(path) + "': " + controller.error());
        return nullptr;
    }
    return std::make_shared<const AnimatorController>(std::move(controller).value());
}

void AnimatorController::IndexTransitions() const {
    // Counts are enough to spot a change because transitions and states are only ever appended.
    // The state count is compared too, since a state added later needs its own list even if no
    // transition came with it.
    if (indexed_ == transitions_.size() && fromState_.size() == states_.size()) return;
    anyState_.clear();
    fromState_.assign(states_.size(), {});
    // Walking in order keeps declaration order, and so priority, within each list. Sources 0, any,
    // 1, 0 give anyState_ {1}, fromState_[0] {0, 3} and fromState_[1] {2}. A source outside the
    // states lands in no list and is never tried.
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const int from = transitions_[i].from;
        if (from == AnimatorTransition::kAnyState) anyState_.push_back(static_cast<int>(i));
        else if (from >= 0 && static_cast<size_t>(from) < fromState_.size())
            fromState_[static_cast<size_t>(from)].push_back(static_cast<int>(i));
    }
    indexed_ = transitions_.size();
}

// The span views the index and lasts until the next rebuild. Calling TransitionsFrom right after
// it, as Animator::Step does, finds the index current and leaves this span valid.
std::span<const int> AnimatorController::AnyStateTransitions() const {
    IndexTransitions();
    return anyState_;
}

std::span<const int> AnimatorController::TransitionsFrom(int state) const {
    IndexTransitions();
    if (state < 0 || static_cast<size_t>(state) >= fromState_.size()) return {};
    return fromState_[static_cast<size_t>(state)];
}

}  // namespace engine
