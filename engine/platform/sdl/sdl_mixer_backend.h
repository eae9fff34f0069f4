#pragma once
// Sound through SDL_mixer: each voice is a mixer channel playing a clip's samples,
// converted once per clip to the device's format. One-shots and loops share the
// channels (32 of them); with none free a voice cannot start. Volumes are the voice's
// volume times the master volume.
//
// RunWindowed installs it; with no sound device the engine keeps its null backend and
// one warning says why. Set SDL_AUDIODRIVER=disk (and SDL_DISKAUDIOFILE) to write the
// mix to a file instead of a device.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine::sdl {

struct MixerOptions {
    int frequency = 44100;
    int channels = 2;
    int chunkSize = 1024;  // sample frames per device buffer
    int mixChannels = 32;
};

class SdlMixerBackend final : public AudioBackend {
public:
    // Opens the sound device; none when there is none (`error` says why).
    static std::unique_ptr<SdlMixerBackend> Open(std::string* error = nullptr, const MixerOptions& options = {});
    // Gives the running engine's AudioSystem a mixer backend; false (one warning logged,
    // null backend kept) when no device opens.
    static bool Install(const MixerOptions& options = {});
    // Puts a null backend back if the mixer is in use (before SDL shuts down).
    static void Uninstall();
    // Whether SDL audio is still started after an open that failed (no sound device):
    // quitting it waits for its hot-plug thread, so the window leaves it to the end of
    // the process instead.
    static bool AudioHeldAfterFailure();

    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;
    ~SdlMixerBackend() override;

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;
    void Update() override;

    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }
    size_t clipCount() const { return clips_.size(); }
    int activeVoiceCount() const;

private:
    SdlMixerBackend() = default;
    struct Converted {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        float volume = 1;
        bool paused = false;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    bool Convert(const AudioClip& clip, std::vector<uint8_t>& out) const;
    int ChannelVolume(float volume) const;
    const Voice* Find(VoiceId voice) const;

    int frequency_ = 0;
    int channels_ = 0;
    unsigned short format_ = 0;
    float master_ = 1;
    bool masterPaused_ = false;
    VoiceId next_ = 1;
    std::unordered_map<const AudioClip*, Converted> clips_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelVoice_;
};

}  // namespace engine::sdl
