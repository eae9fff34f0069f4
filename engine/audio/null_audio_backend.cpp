/*
 * Simulates playback with clock arithmetic: no step advances the voices, and whether one has
 * finished is worked out from its elapsed time whenever someone asks. Play appends a voice and
 * hands out its id; later calls find it by binary search and do nothing once it has stopped or run
 * out. Requests on single voices that take effect go into the event log, which the query methods
 * read. A voice's own pause and the master pause share Suspend and Resume, so time counts just
 * while neither holds.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"

namespace engine {

NullAudioBackend::NullAudioBackend(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Time::unscaledTimeAsDouble(); };
    // Prune compares size with capacity, so this also sets the first sweep: none happens until at
    // least 32 voices are listed.
    voices_.reserve(32);
}

double NullAudioBackend::Elapsed(const Voice& v) const {
    return v.playedBefore + (v.running ? Now() - v.runStart : 0.0);
}

NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) {
    return const_cast<Voice*>(std::as_const(*this).FindVoice(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
    const auto it =
        std::lower_bound(voices_.begin(), voices_.end(), voice, [](const Voice& v, VoiceId id) { return v.id < id; });
    return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

void NullAudioBackend::Record(AudioEventKind kind, VoiceId voice, float volume) {
    if (events_.size() >= kKeptEvents) {
        // Dropping half at once keeps the cost per request constant.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kKeptEvents / 2));
    }
    AudioEvent& e = events_.emplace_back();
    e.kind = kind;
    e.voice = voice;
    e.volume = volume;
    e.time = Now();
    // Play must add the voice before it calls Record. Otherwise nothing is found here, the event
    // has no clip name or loop flag, and CountPlays for that clip misses it.
    if (const Voice* v = FindVoice(voice)) {
        e.source = v->clip;
        e.clip = v->clip->name();
        e.loop = v->loop;
    }
}

void NullAudioBackend::Prune() {
    // A finished voice answers as one that is gone, so the list is swept only when full:
    // a crowd's sounds cost no walk over every voice per play.
    if (voices_.size() < voices_.capacity()) return;
    // Erasing keeps the id order that FindVoice's binary search needs. If every voice is still
    // active nothing goes, and the next append grows the list.
    std::erase_if(voices_, [this](const Voice& v) { return !IsActive(v); });
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    if (!clip) return kNoVoice;
    Prune();
    const VoiceId id = nextVoice_++;  // ids only grow, so the list stays in id order
    Voice& v = voices_.emplace_back();
    v.id = id;
    v.clip = clip;
    v.length = clip->length();
    v.loop = params.loop;
    v.runStart = Now();
    // Under a master pause the voice waits at 0 seconds; Resume gives it a fresh runStart later.
    v.running = !masterPaused_;
    Record(AudioEventKind::Play, id, params.volume);
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    Voice* v = FindVoice(voice);
    if (!v || !IsActive(*v)) return;
    Record(AudioEventKind::Stop, voice, 0);
    v->stopped = true;
}

void NullAudioBackend::Suspend(Voice& v) {
    // Both pauses can hit one voice; without this check the second would add the same run to
    // playedBefore again.
    if (!v.running) return;
    v.playedBefore += Now() - v.runStart;
    v.running = false;
}

void NullAudioBackend::Resume(Voice& v) {
    if (v.running || v.paused || masterPaused_) return;
    v.runStart = Now();
    v.running = true;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = FindVoice(voice);
    if (!v || !IsActive(*v) || v->paused == paused) return;
    Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, voice, 0);
    // Set before Resume is called, which returns early while the voice still counts as paused.
    v->paused = paused;
    if (paused) Suspend(*v);
    else Resume(*v);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!IsActive(voice)) return;
    Record(AudioEventKind::Volume, voice, volume);
}

// A 2 s clip is active at 1.9 s and finished at exactly 2. A looping voice lasts until it is
// stopped, and a suspended one stays active because its elapsed time stands still.
bool NullAudioBackend::IsActive(const Voice& v) const { return !v.stopped && (v.loop || Elapsed(v) < v.length); }

bool NullAudioBackend::IsActive(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v && IsActive(*v);
}

void NullAudioBackend::SetMasterPaused(bool paused) {
    if (masterPaused_ == paused) return;
    if (paused) {
        for (Voice& v : voices_) Suspend(v);
        masterPaused_ = true;
    } else {
        // Cleared before the loop, since Resume does nothing while the master pause is on. Voices
        // that had already finished stay finished: their banked time is at least their length.
        masterPaused_ = false;
        for (Voice& v : voices_) Resume(v);
    }
}

std::vector<AudioEvent> NullAudioBackend::Plays(std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEventKind::Play && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

int NullAudioBackend::CountPlays(std::string_view clip) const {
    // Counts among the kept events, so plays that Record has dropped are missing; an empty name
    // matches every clip.
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [clip](const AudioEvent& e) {
        return e.kind == AudioEventKind::Play && (clip.empty() || e.clip == clip);
    }));
}

int NullAudioBackend::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return IsActive(v); }));
}

}  // namespace engine
