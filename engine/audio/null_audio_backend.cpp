#include "engine/audio/null_audio_backend.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"

namespace engine {

NullAudioBackend::NullAudioBackend(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Time::unscaledTimeAsDouble(); };
}

double NullAudioBackend::Elapsed(const Voice& v) const {
    return v.playedBefore + (v.running ? Now() - v.runStart : 0.0);
}

void NullAudioBackend::Record(AudioEventKind kind, VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.volume = volume;
    e.time = Now();
    if (it != voices_.end()) {
        e.clip = it->second.clip;
        e.loop = it->second.loop;
    }
    events_.push_back(std::move(e));
}

void NullAudioBackend::Prune() {
    std::erase_if(voices_, [this](const auto& entry) { return !IsActive(entry.first); });
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    if (!clip) return kNoVoice;
    Prune();
    const VoiceId id = nextVoice_++;
    Voice v;
    v.clip = clip->name();
    v.length = clip->length();
    v.loop = params.loop;
    v.runStart = Now();
    v.running = !masterPaused_;
    voices_.emplace(id, std::move(v));
    Record(AudioEventKind::Play, id, params.volume);
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsActive(voice)) return;
    Record(AudioEventKind::Stop, voice, 0);
    it->second.stopped = true;
}

void NullAudioBackend::Suspend(Voice& v) {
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
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsActive(voice) || it->second.paused == paused) return;
    Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, voice, 0);
    it->second.paused = paused;
    if (paused) Suspend(it->second);
    else Resume(it->second);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!IsActive(voice)) return;
    Record(AudioEventKind::Volume, voice, volume);
}

bool NullAudioBackend::IsActive(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return !v.stopped && (v.loop || Elapsed(v) < v.length);
}

void NullAudioBackend::SetMasterPaused(bool paused) {
    if (masterPaused_ == paused) return;
    if (paused) {
        for (auto& [id, v] : voices_) Suspend(v);
        masterPaused_ = true;
    } else {
        masterPaused_ = false;
        for (auto& [id, v] : voices_) Resume(v);
    }
}

std::vector<AudioEvent> NullAudioBackend::Plays(std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEventKind::Play && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

int NullAudioBackend::CountPlays(std::string_view clip) const { return static_cast<int>(Plays(clip).size()); }

int NullAudioBackend::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [this](const auto& entry) { return IsActive(entry.first); }));
}

}  // namespace engine
