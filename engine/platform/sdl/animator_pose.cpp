/*
 * Computes an animator's pose from formulas instead of clips. The state's motion name is matched
 * to a kind of motion, the kind is evaluated at the normalized time, and during a transition the
 * result is blended with a resting pose of the previous state. Nothing is kept between calls, so
 * the same animator state gives the same pose.
 */
#include "engine/platform/sdl/animator_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/animator.h"

namespace engine::sdl {
namespace {

constexpr float kTau = 6.28318530718f;

bool Contains(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }

Quaternion AboutX(float degrees) { return math::AngleAxis(degrees, Vector3(1, 0, 0)); }

}  // namespace

// Compares exactly: a pose that is merely close to rest, or holds the negated quaternion of the
// same rotation, does not count.
bool Pose::isIdentity() const { return translation == Vector3(0, 0, 0) && rotation == Quaternion(1, 0, 0, 0); }

// Rotates about the object's own origin first, then moves it; the other order would swing the
// offset around too.
Matrix4 Pose::matrix() const { return glm::translate(Matrix4(1), translation) * glm::mat4_cast(rotation); }

Pose Pose::Blend(const Pose& from, const Pose& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.translation + (to.translation - from.translation) * t, math::Slerp(from.rotation, to.rotation, t)};
}

PoseMotion AnimatorPose::MotionOf(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Word {
        std::string_view word;
        PoseMotion motion;
    };
    // Order decides when a name holds several words: "RunAttack" meets "run" before "attack" and
    // leans. Words match anywhere in the name, so a new short entry can catch names meant for a
    // later row.
    static constexpr Word kWords[] = {
        {"bob", PoseMotion::Bob},     {"idle", PoseMotion::Bob},     {"lean", PoseMotion::Lean},
        {"mov", PoseMotion::Lean},    {"walk", PoseMotion::Lean},    {"run", PoseMotion::Lean},
        {"swing", PoseMotion::Swing}, {"attack", PoseMotion::Swing}, {"hit", PoseMotion::Swing},
        {"fall", PoseMotion::Fall},   {"die", PoseMotion::Fall},     {"dying", PoseMotion::Fall},
        {"death", PoseMotion::Fall},  {"lift", PoseMotion::Lift},    {"pick", PoseMotion::Lift},
        {"drag", PoseMotion::Lift},   {"win", PoseMotion::Hop},      {"cheer", PoseMotion::Hop},
        {"jump", PoseMotion::Hop},    {"hop", PoseMotion::Hop},
    };
    for (const Word& w : kWords)
        if (Contains(lower, w.word)) return w.motion;
    return PoseMotion::None;
}

Pose AnimatorPose::Evaluate(PoseMotion motion, float normalizedTime, bool loop) {
    // A looping time of 2.25 wraps to 0.25; a one-shot at 2.25 is held at 1, its final pose.
    const float t = loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    Pose p;
    switch (motion) {
        case PoseMotion::None: break;
        // Rises from 0 to 0.03 at half the cycle and returns to 0, so the loop has no jump at its
        // seam.
        case PoseMotion::Bob: p.translation.y = 0.03f * (0.5f - 0.5f * std::cos(kTau * t)); break;
        case PoseMotion::Lean:
            p.rotation = AboutX(10);
            // The absolute value gives two bounces per cycle, with peaks at t = 0.25 and 0.75.
            p.translation.y = 0.06f * std::fabs(std::sin(kTau * t));
            break;
        case PoseMotion::Swing: {
            const float s = std::sin(kTau * 0.5f * t);  // 0 -> 1 -> 0 over the cycle
            // The pitch applies before the yaw. At t = 0.5, s is 1: 25 degrees of pitch, 15 of yaw
            // and 0.15 forward.
            p.rotation = math::AngleAxis(15 * s, Vector3(0, 1, 0)) * AboutX(25 * s);
            p.translation.z = 0.15f * s;
            break;
        }
        case PoseMotion::Fall: {
            const float e = t * t;  // gathers speed as it tips
            // Halfway through, e is 0.25 and the tilt only -22.5 degrees; at the end it is -90.
            p.rotation = AboutX(-90 * e);
            break;
        }
        case PoseMotion::Lift:
            // The height is constant from the first frame; only a transition's blend eases it in.
            p.translation.y = 0.3f;
            p.rotation = math::AngleAxis(6 * std::sin(kTau * t), Vector3(0, 0, 1));
            break;
        case PoseMotion::Hop: p.translation.y = 0.25f * std::fabs(std::sin(kTau * t)); break;
    }
    return p;
}

Pose AnimatorPose::Of(const Animator& animator) {
    const AnimatorState* state = animator.currentState();
    if (!state) return {};
    const Pose now = Evaluate(MotionOf(state->motion), animator.normalizedTime(), state->loop);
    const float progress = animator.transitionProgress();
    const AnimatorState* previous = animator.previousState();
    if (!previous || progress >= 1) return now;
    // The previous state's clock is gone; fade from where it rests (a loop's start, a
    // one-shot's end).
    const Pose before = Evaluate(MotionOf(previous->motion), previous->loop ? 0.0f : 1.0f, previous->loop);
    return Pose::Blend(before, now, progress);
}

}  // namespace engine::sdl
