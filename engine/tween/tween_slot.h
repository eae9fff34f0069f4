#pragma once
// The manager's record of one tween or sequence. Slots are reused: a slot's generation
// grows each time it is freed, so old handles stop matching. Only TweenManager touches it.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/driver_box.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_id.h"

namespace engine {

inline constexpr uint32_t kNoTweenSlot = std::numeric_limits<uint32_t>::max();

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double start = 0;
    double length = 0;                 // the nested tween's delay + loops, 0 for a callback
    uint32_t child = kNoTweenSlot;     // slot of the nested tween
    uint32_t callback = kNoTweenSlot;  // index into TweenSlot::callbacks
    bool reached = false;              // callbacks: fired in the current pass
};

struct TweenSlot {
    uint32_t index = 0;  // own place in the manager
    uint32_t generation = 1;
    bool used = false;
    bool killed = false;
    bool playing = false;
    bool started = false;    // OnStart fired and start values read (once per tween)
    bool completed = false;  // at the end of its timeline
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool isSequence = false;
    uint32_t parent = kNoTweenSlot;  // the sequence that owns it, if any
    uint32_t epoch = 0;              // grows on every move and rewind: a step sees when a callback moved it
    ObjectId target = kNoObject;

    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    double delay = 0;
    double duration = 0;  // one loop
    double elapsed = 0;   // position on the whole timeline: delay, then the loops

    DriverBox driver;  // next to the timing: both are read every step

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Sequences only.
    std::vector<SequenceItem> items;  // sorted by start
    std::vector<std::function<void()>> callbacks;
    double head = 0;       // where the children were last put, in sequence time
    double lastStart = 0;  // where Join puts the next entry
};

}  // namespace engine
