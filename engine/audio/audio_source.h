#pragma once
// Plays clips for its object: one main clip (Play / Stop / Pause, optionally looping)
// and any number of overlapping one-shots (PlayOneShot). Time runs on the unscaled
// clock, so a sound keeps going while the game is slowed or paused by the time scale.
//
// `playOnAwake` plays the main clip whenever the object becomes active; deactivating
// or destroying the object stops everything it plays.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    // A copy (Instantiate) has the settings but plays nothing yet.
    AudioSource(const AudioSource& other);

    bool playOnAwake = true;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Stops the main clip when it changes.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // Read when Play starts the main clip.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1, applied to what is playing too
    // The main clip's own share on top of volume() (0..1, applied to it while it plays);
    // a one-shot has its volumeScale instead. Music and effects on one source so keep
    // volumes of their own.
    float clipVolume() const { return clipVolume_; }
    void SetClipVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts the main clip from its beginning (again, when it is playing).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once beside whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);

    // Something of this source is sounding now (main clip or a one-shot; not paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip (0 when it is not playing).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioBackend* Backend() const;
    bool Active(VoiceId voice) const;
    float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void PushVolumes();
    // The backend to play on; our voices are forgotten when it was replaced.
    AudioBackend& CurrentBackend();
    double Now() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float clipVolume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
    VoiceId main_ = kNoVoice;
    std::vector<OneShot> oneShots_;
    uint64_t generation_ = 0;  // the AudioSystem's backend generation of our voices
    double playedBefore_ = 0;  // main clip seconds before the current run
    double runStart_ = 0;
};

}  // namespace engine
