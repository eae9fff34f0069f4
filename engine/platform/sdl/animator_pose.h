#pragma once
// The pose the window draws for an animator's state: a small offset of the animated
// object (and everything under it) about its own origin, applied at draw time only, so
// the scene's transforms never change. A state's motion name picks the pose; case is
// ignored and the first matching word wins:
//   "bob", "idle"                    a slow bob up and down
//   "lean", "mov", "walk", "run"     leaning forward with a step bounce
//   "swing", "attack", "hit"         a lunge forward and back, with a twist
//   "fall", "die", "dying", "death"  tipping over backwards, then lying still
//   "lift", "pick", "drag"           raised and wobbling
//   "win", "cheer", "jump", "hop"    hopping
// Anything else draws the object as it stands. Looping states repeat their motion every
// cycle; one-shot states hold their last pose. A transition cross-fades from the pose
// the previous state ends in.
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Animator;
}

namespace engine::sdl {

enum class PoseMotion { None, Bob, Lean, Swing, Fall, Lift, Hop };

struct Pose {
    Vector3 translation{0, 0, 0};  // in the object's local space
    Quaternion rotation{1, 0, 0, 0};

    bool isIdentity() const;
    Matrix4 matrix() const;
    static Pose Blend(const Pose& from, const Pose& to, float t);
};

class AnimatorPose {
public:
    static PoseMotion MotionOf(std::string_view motionName);
    // `normalizedTime` in cycles, as Animator::normalizedTime gives it.
    static Pose Evaluate(PoseMotion motion, float normalizedTime, bool loop);
    // The animator's pose now (none without a controller).
    static Pose Of(const Animator& animator);
};

}  // namespace engine::sdl
