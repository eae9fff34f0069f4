#pragma once
// Where sounds actually go. The engine talks to one backend per engine (AudioSystem);
// the default records what it is asked to play (NullAudioBackend, for tests and
// headless runs), the window's backend mixes through SDL_mixer.
//
// A voice is one playing clip. A backend reports a voice as finished once its clip has
// run out (never for a looping voice), once it was stopped, or when it could not start.
// Volumes are 0..1 and already include the source's volume, mute and one-shot scale;
// the master volume and pause (AudioListener) come on top.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float volume = 1;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // kNoVoice when the voice cannot start (no device, no free channel).
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Playing or paused; false once finished.
    virtual bool IsActive(VoiceId voice) const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetMasterPaused(bool paused) = 0;

    // Once a frame, early in it (after the clocks advanced).
    virtual void Update() {}
};

}  // namespace engine
