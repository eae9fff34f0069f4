#pragma once
// Sound in the browser through OpenAL (emscripten's, on Web Audio): each clip becomes
// one buffer of 16-bit samples on first play, each voice one source. With the page's
// audio not yet allowed (no tap so far) the sources play once the browser lets them.
// Volumes are the voice's volume times the master volume (the listener's gain).
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace engine::web {

class WebAudioBackend final : public AudioBackend {
public:
    // Gives the running engine's AudioSystem this backend; false (a warning logged, the
    // null backend kept) when the page has no audio.
    static bool Install();

    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;
    ~WebAudioBackend() override;

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;
    void Update() override;

private:
    WebAudioBackend() = default;
    struct Voice {
        unsigned source = 0;
        bool paused = false;
    };
    unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> buffers_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    bool masterPaused_ = false;
};

}  // namespace engine::web
