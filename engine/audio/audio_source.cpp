/*
 * Turns play, pause and volume requests into calls on the audio backend in use, and works out the
 * main clip's position from the clock instead of asking the backend. Voice ids have meaning just
 * for the backend that issued them, so a source keeps the generation its ids belong to. On a
 * mismatch Backend() gives null, and calls meant for old voices do nothing. Play and PlayOneShot
 * go through CurrentBackend(), which drops the old ids and takes on the new generation.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Voices, pause state and generation keep their defaults, so the copy cannot stop or pause the
// original's sounds. Generation 0 differs from the 1 an AudioSystem starts with, so Backend()
// gives null until the copy plays something.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      clipVolume_(other.clipVolume_),
      mute_(other.mute_) {}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* s = AudioSystem::Find();
    return s && s->generation() == generation_ ? &s->backend() : nullptr;
}

bool AudioSource::Active(VoiceId voice) const {
    AudioBackend* b = Backend();
    return voice != kNoVoice && b && b->IsActive(voice);
}

double AudioSource::Now() const { return Time::unscaledTimeAsDouble(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held leaves it playing.
    if (clip == clip_) return;
    if (AudioBackend* b = Backend(); b && main_ != kNoVoice) b->Stop(main_);
    main_ = kNoVoice;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushVolumes();
}

void AudioSource::SetClipVolume(float volume) {
    clipVolume_ = std::clamp(volume, 0.0f, 1.0f);
    PushVolumes();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolumes();
}

void AudioSource::PushVolumes() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (b->IsActive(main_)) b->SetVolume(main_, Effective(clipVolume_));
    for (const OneShot& s : oneShots_)
        if (b->IsActive(s.voice)) b->SetVolume(s.voice, Effective(s.scale));
}

AudioBackend& AudioSource::CurrentBackend() {
    AudioSystem& system = AudioSystem::Current();
    if (generation_ != system.generation()) {
        // Voices of a replaced backend are gone.
        main_ = kNoVoice;
        oneShots_.clear();
        generation_ = system.generation();
    }
    return system.backend();
}

void AudioSource::Play() {
    if (!clip_) return;
    AudioBackend& b = CurrentBackend();
    if (main_ != kNoVoice) b.Stop(main_);
    // Play also ends a pause of the whole source. The one-shots must be resumed here: UnPause
    // returns early once paused_ is false and would leave them held.
    if (paused_)
        for (const OneShot& s : oneShots_) b.SetPaused(s.voice, false);
    paused_ = false;
    main_ = b.Play(clip_, {Effective(clipVolume_), loop_});
    playedBefore_ = 0;
    runStart_ = Now();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource.PlayOneShot: no clip given on " + name());
        return;
    }
    AudioBackend& b = CurrentBackend();
    // Finished voices are ignored wherever the list is used; it is swept only when full.
    if (oneShots_.size() == oneShots_.capacity())
        std::erase_if(oneShots_, [&b](const OneShot& s) { return !b.IsActive(s.voice); });
    const float scale = std::max(0.0f, volumeScale);
    const VoiceId voice = b.Play(clip, {std::min(1.0f, Effective(scale)), false});
    // The scale is kept, not the product, so PushVolumes can work out the volume anew when volume_
    // or mute_ changes.
    if (voice != kNoVoice) oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
    if (AudioBackend* b = Backend()) {
        if (main_ != kNoVoice) b->Stop(main_);
        for (const OneShot& s : oneShots_) b->Stop(s.voice);
    }
    main_ = kNoVoice;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    AudioBackend* b = Backend();
    if (paused_ || !b) return;
    paused_ = true;
    if (b->IsActive(main_)) {
        b->SetPaused(main_, true);
        // Banks the seconds of the run that ends here. Played at 10 and paused at 13,
        // playedBefore_ is 3; resumed at 20, time() at 21 gives 3 + 1 = 4.
        playedBefore_ += Now() - runStart_;
    }
    for (const OneShot& s : oneShots_) b->SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    AudioBackend* b = Backend();
    if (!paused_ || !b) return;
    paused_ = false;
    if (b->IsActive(main_)) {
        b->SetPaused(main_, false);
        runStart_ = Now();
    }
    for (const OneShot& s : oneShots_) b->SetPaused(s.voice, false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (Active(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const OneShot& s) { return Active(s.voice); });
}

float AudioSource::time() const {
    if (!clip_ || !Active(main_)) return 0;
    const double played = playedBefore_ + (paused_ ? 0.0 : Now() - runStart_);
    const double length = clip_->length();
    if (length <= 0) return 0;
    // A loop wraps: 7.5 s played of a 3 s clip reads 1.5. Without a loop the value is held at the
    // clip's length.
    return static_cast<float>(loop_ ? std::fmod(played, length) : std::min(played, length));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
