// Sections: Life and lookup, Creation, The step, Callbacks, Control, Sequences, By
//   target, Slot reuse.
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A step longer than many loops of a short sequence replays at most this many loops.
constexpr int64_t kMaxLoopsPerStep = 1000;

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7. Endless tweens are
// infinite, so no elapsed time reaches their end.
double Total(const TweenSlot& s) { return s.loops < 0 ? kInfinity : s.delay + s.duration * s.loops; }

bool IsLoopBackward(const TweenSlot& s, int64_t loop) { return s.loopType == LoopType::Yoyo && loop % 2 == 1; }

// Where a timeline position falls: the loop, and the progress in it after the yoyo turn.
struct LoopPoint {
    int64_t loop = 0;
    double progress = 0;
};

// Delay 1, duration 2, 3 yoyo loops, elapsed 3.5: local time is 2.5, so loop 1 at 0.25, which the
// backward turn makes 0.75.
LoopPoint LoopAt(const TweenSlot& s, double elapsed) {
    const double total = Total(s);
    // Without a length there is nothing to divide by: progress jumps from 0 to 1 when the delay is
    // over.
    if (s.duration <= 0) return {0, elapsed >= total ? 1.0 : 0.0};
    if (elapsed >= total) {
        // Exactly the last loop's end, whatever the rounding of the sum of steps.
        const int64_t last = s.loops - 1;
        return {last, IsLoopBackward(s, last) ? 0.0 : 1.0};
    }
    const double local = std::max(0.0, elapsed - s.delay);
    auto loop = static_cast<int64_t>(local / s.duration);  // local >= 0: truncation is floor
    double t = local - static_cast<double>(loop) * s.duration;
    // The division can round up to the loop count although elapsed is still below the total; stay
    // at the end of the last loop.
    if (s.loops >= 0 && loop >= s.loops) {
        loop = s.loops - 1;
        t = s.duration;
    }
    double progress = std::clamp(t / s.duration, 0.0, 1.0);
    if (s.loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    return {loop, progress};
}

// Full loops only, the delay excluded. Goto subtracts two of these counts to learn how many loops
// a step finished.
int64_t LoopsDone(const TweenSlot& s, double elapsed) {
    if (elapsed >= Total(s)) return s.loops;
    if (s.duration <= 0 || elapsed <= s.delay) return 0;
    return static_cast<int64_t>((elapsed - s.delay) / s.duration);
}

// NaN fails the comparison and infinity fails isfinite, so both become 0 like a negative value
// does.
double CleanSeconds(double seconds, const char* what) {
    if (seconds >= 0 && std::isfinite(seconds)) return seconds;
    Debug::LogWarning(std::string("Tween: ") + what + " must be a finite number of seconds, not below 0; using 0");
    return 0;
}

// Runs game code; an exception is logged and reported as failure, never passed on.
template <class F>
bool Guarded(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween callback failed, tween stopped: ") + e.what());
    } catch (...) {
        Debug::LogError("Tween callback failed, tween stopped");
    }
    return false;
}

}  // namespace

// Held while tweens are being played or killed. Scopes nest when a callback calls back into the
// manager, and only the outermost one flushes, so slot references and active_ positions further up
// the stack stay valid until then.
class TweenManager::BusyScope {
public:
    explicit BusyScope(TweenManager& m) : m_(m) { ++m_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() {
        if (--m_.busy_ == 0 && m_.dirty_) m_.Flush();
    }

private:
    TweenManager& m_;
};

// --- Life and lookup -----------------------------------------------------------------

TweenManager::TweenManager() : engine_(&Engine::Current()) {
    hookId_ = engine_->AddPhaseHook(FramePhase::Tweens, [this] {
        const ClockState& clock = engine_->clock();
        Step(clock.deltaTime, clock.unscaledDeltaTime);
    });
}

// The hook captures this, so it must not outlive the manager.
TweenManager::~TweenManager() { engine_->RemovePhaseHook(hookId_); }

TweenManager& TweenManager::Get() { return Engine::Current().Service<TweenManager>(); }

TweenManager* TweenManager::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindService<TweenManager>() : nullptr;
}

TweenId TweenManager::IdOf(const TweenSlot& slot) { return {slot.index, slot.generation}; }

TweenSlot* TweenManager::Find(TweenId id) {
    // Generation 0 means no tween, and the index is checked before it is used. A killed slot
    // counts as gone at once, even though it is recycled only at the next flush.
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    TweenSlot& s = *slots_[id.index];
    return s.used && !s.killed && s.generation == id.generation ? &s : nullptr;
}

const TweenSlot* TweenManager::Find(TweenId id) const { return const_cast<TweenManager*>(this)->Find(id); }

// Lookup for calls that change a tween from outside. Nested tweens are refused because their
// sequence sets their time, and their length was already recorded when they were inserted.
TweenSlot* TweenManager::ControllableSlot(TweenId id, const char* action) {
    TweenSlot* s = Find(id);
    if (s && s->parent != kNoTweenSlot) {
        Debug::LogWarning(std::string("Tween: ") + action +
                          " on a tween inside a sequence does nothing; control the sequence instead");
        return nullptr;
    }
    return s;
}

bool TweenManager::TargetAlive(const TweenSlot& s) const {
    // A tween without a target cannot lose it. With a target but no object table, the target
    // counts as gone.
    if (s.target == kNoObject) return true;
    const ObjectTable* table = ObjectTable::CurrentOrNull();
    return table && table->Find(s.target) != nullptr;
}

// --- Creation ------------------------------------------------------------------------

TweenSlot& TweenManager::Allocate(float duration, ObjectId target) {
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // Slots are held by pointer, so references to other slots survive when the vector grows
        // inside a callback.
        slots_.push_back(std::make_unique<TweenSlot>());
    }
    TweenSlot& s = At(index);
    s.index = index;
    s.used = true;
    s.killed = false;
    s.playing = true;
    s.started = false;
    s.completed = false;
    s.autoKill = true;
    s.unscaled = false;
    s.relative = false;
    s.isSequence = false;
    s.parent = kNoTweenSlot;
    s.target = target;
    s.ease = defaultEase;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    s.delay = 0;
    s.duration = CleanSeconds(duration, "a duration");
    s.elapsed = 0;
    s.head = 0;
    s.lastStart = 0;
    // New tweens go to the end, beyond the count that a running Step or KillAll took at its start.
    active_.push_back(index);
    return s;
}

TweenId TweenManager::CreateEmpty(float duration, ObjectId target) { return IdOf(Allocate(duration, target)); }

TweenId TweenManager::CreateSequence() {
    // The length starts at 0 and grows as entries are inserted. There is no driver; Render goes to
    // RenderSequence instead.
    TweenSlot& s = Allocate(0, kNoObject);
    s.isSequence = true;
    s.ease = Ease::Linear;
    return IdOf(s);
}

// --- The step ------------------------------------------------------------------------

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    BusyScope busy(*this);
    // Tweens made by callbacks during this step wait for the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        TweenSlot& s = At(index);
        // A child can still be listed here until the next flush; stepping it as well would advance
        // it twice.
        if (s.killed || s.parent != kNoTweenSlot) continue;
        const double delta = s.unscaled ? unscaledDelta : scaledDelta;
        if (s.playing && delta > 0) {
            Goto(index, s.elapsed + delta, true);  // checks the target first
        } else if (!TargetAlive(s)) {
            KillSlot(index, false, false);
        }
    }
}

// Moves a tween to an absolute time, delay included. The order is: start it if the delay is over,
// render, then update, step and completion callbacks, then auto-kill. Step, Complete and a
// parent's Drive all come through here; with fire false no callback runs.
void TweenManager::Goto(uint32_t index, double to, bool fire) {
    TweenSlot& s = At(index);
    if (s.killed) return;
    // A callback that restarts, completes or kills this tween takes over from here.
    const uint32_t epoch = ++s.epoch;
    const auto superseded = [&] { return s.killed || s.epoch != epoch; };
    if (!TargetAlive(s)) {
        KillSlot(index, false, false);
        return;
    }
    // Such a tween would have an infinite total and never end. SetLoops lets sequences through
    // because their length is still growing at that point, so the check is made again at the
    // start.
    if (!s.started && s.loops < 0 && s.duration <= 0) {
        Debug::LogWarning("Tween: an endless loop needs a duration above 0; it plays once");
        s.loops = 1;
    }
    const double total = Total(s);
    to = std::clamp(to, 0.0, total);
    const double from = s.elapsed;
    const bool atEnd = to >= total;
    if (!s.started) {
        s.elapsed = to;
        // The atEnd part lets a tween with no duration start: its total equals its delay, so the
        // time never gets beyond the delay.
        if (!(to > s.delay || atEnd)) return;  // still in its delay
        // Set before Begin and kept by Rewind, so the start values are read once, and a relative
        // end is not offset a second time on restart.
        s.started = true;
        if (TweenDriver* d = s.driver.get()) {
            bool alive = false;
            const bool ok = Guarded([&] { alive = d->Begin(s.relative); });
            if (!ok || !alive) {
                // A failed Begin ends the tween without OnKill, as does a target that is gone.
                KillSlot(index, false, false);
                return;
            }
        }
        if (fire && (!Fire(index, &TweenSlot::onStart) || superseded())) return;
    } else if (to <= s.delay && from <= s.delay && !atEnd) {
        s.elapsed = to;  // waiting out the delay again after a restart
        return;
    }
    // Stored before rendering and callbacks, so a callback that asks for the completed loops sees
    // the new time.
    s.elapsed = to;
    if (!Render(index, from, to, fire) || superseded()) return;
    // Nothing can have moved it since the check above unless a callback runs.
    if (fire && s.onUpdate && (!Fire(index, &TweenSlot::onUpdate) || superseded())) return;
    if (fire && s.onStepComplete) {
        // From 0.5 to 3.5 with duration 1 gives 3 calls. Going backwards the difference is
        // negative and the loop does not run.
        const int64_t steps = std::min(LoopsDone(s, to) - LoopsDone(s, from), kMaxLoopsPerStep);
        for (int64_t k = 0; k < steps; ++k)
            if (!Fire(index, &TweenSlot::onStepComplete) || superseded()) return;
    }
    if (!atEnd) {
        // Moving back from the end, as a yoyo parent does, arms completion again for the next
        // pass.
        s.completed = false;
        return;
    }
    // Reaching the end a second time, for instance by Complete on a finished tween, must not fire
    // OnComplete again.
    if (s.completed) return;
    s.completed = true;
    s.playing = false;
    if (fire && (!Fire(index, &TweenSlot::onComplete) || superseded())) return;
    // Children stay alive after finishing because a later loop of their sequence plays them again;
    // they end with the parent.
    if (s.parent == kNoTweenSlot && s.autoKill) KillSlot(index, false, true);
}

bool TweenManager::ApplyDriver(uint32_t index, float t) {
    TweenSlot& s = At(index);
    TweenDriver* d = s.driver.get();
    // Without a driver only time and callbacks run, so there is nothing that could fail.
    if (!d) return true;
    bool alive = false;
    const bool ok = Guarded([&] { alive = d->Apply(t); });
    if (!ok || !alive) {
        KillSlot(index, false, false);
        return false;
    }
    // Apply may run code that kills this tween, so success also needs a slot that is still alive.
    return !s.killed;
}

bool TweenManager::Render(uint32_t index, double from, double to, bool fire) {
    TweenSlot& s = At(index);
    if (s.isSequence) return RenderSequence(index, from, to, fire);
    const LoopPoint p = LoopAt(s, to);
    return ApplyDriver(index, Easing::Evaluate(s.ease, static_cast<float>(p.progress)));
}

bool TweenManager::RenderSequence(uint32_t index, double from, double to, bool fire) {
    TweenSlot& s = At(index);
    const LoopPoint a = LoopAt(s, from);
    const LoopPoint b = LoopAt(s, to);
    // Jumping straight to the new position would skip the rest of the old loop with its callbacks,
    // so each loop boundary is played. From loop 0 to 2: finish 0, start and finish 1, start 2,
    // then drive to the head below.
    if (b.loop > a.loop) {
        // Play out the loop we are in, then every loop passed, then into the new one.
        if (!Drive(index, IsLoopBackward(s, a.loop) ? 0 : s.duration, fire)) return false;
        // A step from loop 0 to 5000 resumes at loop 4000 and so plays 1000 full loops before
        // entering the last one.
        for (int64_t k = std::max(a.loop + 1, b.loop - kMaxLoopsPerStep); k <= b.loop; ++k) {
            StartLoop(index);
            if (k < b.loop && !Drive(index, IsLoopBackward(s, k) ? 0 : s.duration, fire)) return false;
        }
    }
    // Linear in double: callbacks of long sequences fire on the frame they are due.
    const double eased = s.ease == Ease::Linear
                             ? b.progress
                             : static_cast<double>(Easing::Evaluate(s.ease, static_cast<float>(b.progress)));
    const double head = eased * s.duration;
    return Drive(index, head, fire);
}

void TweenManager::StartLoop(uint32_t index) {
    TweenSlot& s = At(index);
    // Rewinding also puts the head back to 0, so the next Drive goes forward again. In a yoyo the
    // head stays where it is and its direction turns.
    if (s.loopType == LoopType::Restart) {
        RewindChildren(index);
        return;
    }
    // Yoyo: the children are where the last loop left them; callbacks fire again.
    for (SequenceItem& it : s.items) it.reached = false;
}

// Moves the playhead within one loop and brings the children along. The result is false if a
// callback killed, restarted or moved this sequence; the caller has to stop then, as newer values
// are in place.
bool TweenManager::Drive(uint32_t index, double to, bool fire) {
    TweenSlot& s = At(index);
    const double from = s.head;
    const uint32_t epoch = s.epoch;
    const auto superseded = [&] { return s.killed || s.epoch != epoch; };
    if (to >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& it = s.items[i];
            if (it.start > to) break;  // sorted: nothing later is reached yet
            if (it.callback != kNoTweenSlot) {
                if (it.reached) continue;
                // Marked before the call, so a callback that leads back into this sequence does
                // not fire itself again. It is marked even when fire is false.
                it.reached = true;
                if (fire && (!Invoke(index, s.callbacks[it.callback]) || superseded())) return false;
                continue;
            }
            const TweenSlot& child = At(it.child);
            if (child.killed) continue;
            // Time inside the child, held at its end once the head has passed: start 2, length 1
            // and head 5 give 1, not 3.
            const double childTo = std::min(to - it.start, it.length);
            // Children already in place are left alone, so a finished one does not keep
            // overwriting its property. The second part is for zero-length children: their time is
            // 0 before and after, yet they still have to run once.
            if (childTo != child.elapsed || (childTo >= it.length && !child.completed)) {
                Goto(it.child, childTo, fire);
                if (superseded()) return false;
            }
        }
    } else {
        // Backwards (a yoyo loop): children in reverse; callbacks fire only going forward.
        for (size_t i = s.items.size(); i-- > 0;) {
            const SequenceItem& it = s.items[i];
            // Entries that start after the old head were not reached yet and have nothing to undo.
            if (it.callback != kNoTweenSlot || it.start > from) continue;
            const TweenSlot& child = At(it.child);
            if (child.killed) continue;
            // A child the head has passed backwards ends at 0: start 2, head going from 2.5 to 1,
            // gives -1 and clamps to 0.
            const double childTo = std::clamp(to - it.start, 0.0, it.length);
            if (childTo != child.elapsed) {
                Goto(it.child, childTo, fire);
                if (superseded()) return false;
            }
        }
    }
    // Left unset on the early returns, where a restart may already have written a newer head.
    s.head = to;
    return true;
}

// Puts the children back to their start without callbacks and lets the timeline callbacks fire
// again. Killed children are skipped.
void TweenManager::RewindChildren(uint32_t index) {
    TweenSlot& s = At(index);
    // Reverse order, so that the earliest tween of a property sets it last.
    for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& it = s.items[i];
        it.reached = false;
        if (it.child != kNoTweenSlot && !At(it.child).killed) Rewind(it.child);
    }
    s.head = 0;
}

void TweenManager::Rewind(uint32_t index) {
    TweenSlot& s = At(index);
    // A Goto or Drive of this tween that is still on the stack sees the change and stops, instead
    // of carrying on from the old time.
    ++s.epoch;
    if (s.isSequence) {
        RewindChildren(index);
    } else if (s.started) {
        if (!Render(index, s.elapsed, 0, false)) return;
    }
    // Time 0 lies before the delay, so the delay is waited out again on the next play.
    s.elapsed = 0;
    s.completed = false;
}

// --- Callbacks -----------------------------------------------------------------------

bool TweenManager::Fire(uint32_t index, std::function<void()> TweenSlot::*callback) {
    TweenSlot& s = At(index);
    // A missing callback is no failure; the result only tells whether the tween is still alive.
    if (!(s.*callback)) return !s.killed;
    // The callback may replace itself or kill the tween: run it from a local.
    std::function<void()> fn = std::move(s.*callback);
    s.*callback = nullptr;
    const bool ok = Invoke(index, fn);
    // Put back for later loops and restarts, unless the callback installed a successor, which then
    // wins.
    if (!(s.*callback)) s.*callback = std::move(fn);
    return ok;
}

// Checks the target first, since an earlier callback in the same step may have destroyed it. An
// exception kills the tween without OnKill.
bool TweenManager::Invoke(uint32_t index, std::function<void()>& fn) {
    TweenSlot& s = At(index);
    if (!TargetAlive(s)) {
        KillSlot(index, false, false);
        return false;
    }
    if (!Guarded([&] { fn(); })) {
        KillSlot(index, false, false);
        return false;
    }
    return !s.killed;
}

// --- Control -------------------------------------------------------------------------

void TweenManager::KillSlot(uint32_t index, bool complete, bool fireOnKill) {
    TweenSlot& s = At(index);
    if (s.killed) return;
    // Endless tweens have no end to jump to, so complete is ignored for them and they are simply
    // killed.
    if (complete && s.loops >= 0 && !s.completed) {
        Goto(index, Total(s), true);
        if (s.killed) return;  // completed and killed itself (OnKill ran there)
    }
    // Marked before OnKill runs, so the callback can no longer find this tween by its id and a
    // nested kill returns at once.
    MarkKilled(index);
    if (fireOnKill && s.onKill && TargetAlive(s)) {
        std::function<void()> fn = std::move(s.onKill);
        s.onKill = nullptr;
        Guarded([&] { fn(); });
    }
}

// Only sets flags, down through nested sequences. Drivers, items and callbacks stay intact until
// the flush, because code further up the stack may still be using them.
void TweenManager::MarkKilled(uint32_t index) {
    TweenSlot& s = At(index);
    s.killed = true;
    s.playing = false;
    for (const SequenceItem& it : s.items)
        if (it.child != kNoTweenSlot) MarkKilled(it.child);
    dirty_ = true;
}

void TweenManager::Kill(TweenId id, bool complete) {
    TweenSlot* s = ControllableSlot(id, "Kill");
    if (!s) return;
    BusyScope busy(*this);
    KillSlot(s->index, complete, true);
}

void TweenManager::Complete(TweenId id) {
    TweenSlot* s = ControllableSlot(id, "Complete");
    // An endless tween has an infinite total, so there is no time to go to.
    if (!s || s->loops < 0) return;
    BusyScope busy(*this);
    Goto(s->index, Total(*s), true);
}

void TweenManager::Pause(TweenId id) {
    if (TweenSlot* s = ControllableSlot(id, "Pause")) s->playing = false;
}

void TweenManager::Play(TweenId id) {
    // A completed tween stays stopped; Restart is the way to play it again.
    if (TweenSlot* s = ControllableSlot(id, "Play"); s && !s->completed) s->playing = true;
}

void TweenManager::Restart(TweenId id) {
    TweenSlot* s = ControllableSlot(id, "Restart");
    if (!s) return;
    BusyScope busy(*this);
    const uint32_t index = s->index;
    Rewind(index);
    // Rewinding renders the start value, and that kills the tween if its target is gone.
    if (!At(index).killed) At(index).playing = true;
}

// A nested tween never has its own playing flag set, so the outermost sequence answers for it, and
// only once the child itself has started.
bool TweenManager::IsPlaying(TweenId id) const {
    const TweenSlot* s = Find(id);
    if (!s || s->completed) return false;
    const TweenSlot* top = s;
    while (top->parent != kNoTweenSlot) top = slots_[top->parent].get();
    return top->playing && (top == s || s->started);
}

double TweenManager::TotalDuration(TweenId id) const {
    const TweenSlot* s = Find(id);
    return s ? Total(*s) : 0;
}

int TweenManager::CompletedLoops(TweenId id) const {
    const TweenSlot* s = Find(id);
    return s ? static_cast<int>(std::min<int64_t>(LoopsDone(*s, s->elapsed), std::numeric_limits<int>::max())) : 0;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    if (TweenSlot* s = ControllableSlot(id, "SetDelay")) s->delay = CleanSeconds(seconds, "a delay");
}

// Zero loops become one, and any negative count becomes -1.
void TweenManager::SetLoops(TweenId id, int loops, LoopType type) {
    TweenSlot* s = ControllableSlot(id, "SetLoops");
    if (!s) return;
    if (loops == 0) loops = 1;
    if (loops < 0) loops = -1;
    if (loops < 0 && !s->isSequence && s->duration <= 0) {
        Debug::LogWarning("Tween: an endless loop needs a duration above 0; it plays once");
        loops = 1;
    }
    s->loops = loops;
    s->loopType = type;
}

// --- Sequences -----------------------------------------------------------------------

TweenSlot* TweenManager::BuildableSequence(TweenId id) {
    TweenSlot* s = Find(id);
    if (!s) return nullptr;
    const char* problem = nullptr;
    if (!s->isSequence) problem = "not a sequence";
    else if (s->parent != kNoTweenSlot) problem = "a sequence inside another one cannot change";
    else if (s->started || s->elapsed > 0) problem = "a sequence cannot change once it has started";
    if (problem) {
        Debug::LogWarning(std::string("Sequence: ") + problem);
        return nullptr;
    }
    return s;
}

void TweenManager::Insert(TweenId sequence, double at, TweenId tween) {
    TweenSlot* seq = BuildableSequence(sequence);
    if (!seq) return;
    TweenSlot* child = Find(tween);
    const char* problem = nullptr;
    if (!child) problem = "the tween to add is not active";
    else if (child == seq) problem = "a sequence cannot hold itself";
    else if (child->parent != kNoTweenSlot) problem = "the tween is already in a sequence";
    else if (child->started || child->elapsed > 0) problem = "the tween has already started";
    if (problem) {
        Debug::LogWarning(std::string("Sequence: ") + problem);
        return;
    }
    // An endless child would give the sequence an infinite length and nothing could follow it.
    if (child->loops < 0) {
        Debug::LogWarning("Sequence: a tween with endless loops plays once inside a sequence");
        child->loops = 1;
    }
    at = CleanSeconds(at, "an insert time");
    child->parent = seq->index;
    child->playing = false;
    SequenceItem item;
    item.start = at;
    // The length includes delay and loops: delay 0.5, duration 1 and 2 loops give 2.5, so inserted
    // at 3 it ends at 5.5. It is fixed here; later control calls on the child are refused.
    item.length = Total(*child);
    item.child = child->index;
    // Drive relies on this order to stop early. Upper bound puts entries with equal start times
    // after the existing ones, so they play in the order they were added.
    const auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                      [](double t, const SequenceItem& it) { return t < it.start; });
    seq->items.insert(pos, item);
    seq->duration = std::max(seq->duration, at + item.length);
    // Where Join will place the next entry.
    seq->lastStart = at;
    dirty_ = true;  // leaves the top-level list at the next flush
}

void TweenManager::Append(TweenId sequence, TweenId tween) {
    if (TweenSlot* seq = BuildableSequence(sequence)) Insert(sequence, seq->duration, tween);
}

void TweenManager::Join(TweenId sequence, TweenId tween) {
    if (TweenSlot* seq = BuildableSequence(sequence)) Insert(sequence, seq->lastStart, tween);
}

void TweenManager::AppendInterval(TweenId sequence, double seconds) {
    TweenSlot* seq = BuildableSequence(sequence);
    if (!seq) return;
    // A Join after an interval starts together with the interval: at length 2, an interval of 1
    // puts a Join at 2 and an Append at 3.
    seq->lastStart = seq->duration;
    seq->duration += CleanSeconds(seconds, "an interval");
}

void TweenManager::InsertCallback(TweenId sequence, double at, std::function<void()> fn) {
    TweenSlot* seq = BuildableSequence(sequence);
    if (!seq) return;
    at = CleanSeconds(at, "an insert time");
    SequenceItem item;
    item.start = at;
    // Items refer to callbacks by position. The list only grows while building, so sorting entries
    // in between does not disturb earlier positions.
    item.callback = static_cast<uint32_t>(seq->callbacks.size());
    seq->callbacks.push_back(std::move(fn));
    const auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                      [](double t, const SequenceItem& it) { return t < it.start; });
    seq->items.insert(pos, item);
    // A callback beyond the end stretches the timeline, otherwise play would never get to it.
    seq->duration = std::max(seq->duration, at);
    seq->lastStart = at;
}

void TweenManager::AppendCallback(TweenId sequence, std::function<void()> fn) {
    if (TweenSlot* seq = BuildableSequence(sequence)) InsertCallback(sequence, seq->duration, std::move(fn));
}

void TweenManager::JoinCallback(TweenId sequence, std::function<void()> fn) {
    if (TweenSlot* seq = BuildableSequence(sequence)) InsertCallback(sequence, seq->lastStart, std::move(fn));
}

// --- By target -----------------------------------------------------------------------

int TweenManager::KillTarget(ObjectId target, bool complete) {
    // Otherwise every tween without a target, sequences included, would match.
    if (target == kNoObject) return 0;
    BusyScope busy(*this);
    int killed = 0;
    // Callbacks may add tweens while this runs; those are not touched. The busy scope keeps the
    // list from being compacted meanwhile.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenSlot& s = At(active_[i]);
        if (s.killed || s.parent != kNoTweenSlot || s.target != target) continue;
        KillSlot(active_[i], complete, true);
        ++killed;
    }
    return killed;
}

int TweenManager::CompleteTarget(ObjectId target) {
    if (target == kNoObject) return 0;
    BusyScope busy(*this);
    int completed = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenSlot& s = At(active_[i]);
        // Unlike a kill, this skips endless and already completed tweens and does not count them.
        if (s.killed || s.parent != kNoTweenSlot || s.target != target || s.loops < 0 || s.completed) continue;
        Goto(active_[i], Total(s), true);
        ++completed;
    }
    return completed;
}

bool TweenManager::IsTweening(ObjectId target) const {
    if (target == kNoObject) return false;
    for (uint32_t index : active_) {
        const TweenSlot& s = *slots_[index];
        // Paused tweens count too, but one nested in a sequence does not, even if it has this
        // target.
        if (!s.killed && s.parent == kNoTweenSlot && s.target == target) return true;
    }
    return false;
}

void TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenSlot& s = At(active_[i]);
        if (!s.killed && s.parent == kNoTweenSlot) KillSlot(active_[i], complete, true);
    }
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t index : active_) {
        const TweenSlot& s = *slots_[index];
        if (!s.killed && s.parent == kNoTweenSlot) ++n;
    }
    return n;
}

// --- Slot reuse ----------------------------------------------------------------------

void TweenManager::Flush() {
    ++busy_;  // code run by recycling (captured objects going away) only marks
    // Recycling can destroy captured objects whose code kills further tweens; go round until
    // nothing new is marked.
    while (dirty_) {
        dirty_ = false;
        size_t kept = 0;
        for (size_t i = 0; i < active_.size(); ++i) {
            const uint32_t index = active_[i];
            const TweenSlot& s = At(index);
            // Tested before killed: a child is recycled through its parent, and doing it here too
            // would put its index on the free list twice.
            if (s.parent != kNoTweenSlot) continue;  // now played by its sequence
            if (s.killed) {
                Recycle(index);
                continue;
            }
            // Compacts in place, which works as kept never passes i. The size is read anew each
            // round, so tweens made during recycling are kept.
            active_[kept++] = index;
        }
        active_.resize(kept);
    }
    --busy_;
}

void TweenManager::Recycle(uint32_t index) {
    TweenSlot& s = At(index);
    // Children left active_ at an earlier flush or are skipped there, so this is where their slots
    // are returned.
    for (const SequenceItem& it : s.items)
        if (it.child != kNoTweenSlot) Recycle(it.child);
    // Stale handles stop matching before anything captured goes away.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.used = false;
    s.killed = true;
    s.onStart = nullptr;
    s.onUpdate = nullptr;
    s.onStepComplete = nullptr;
    s.onComplete = nullptr;
    s.onKill = nullptr;
    s.driver.Reset();
    s.items.clear();  // capacity kept for the next sequence in this slot
    s.callbacks.clear();
    // Comes last, so code run by the clearing above cannot be given this slot while it is half
    // emptied.
    free_.push_back(index);
}

}  // namespace engine
