#pragma once
// The running engine's sound output: the backend in use (the recording null backend
// until the platform installs another), the master volume and pause, and the
// listener count. Sources reach it through AudioSystem::Current().
#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"

namespace engine {

class NullAudioBackend;

class AudioSystem final : public EngineService {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Current();
    static AudioSystem* Find();

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend; voices of the old one end with it (sources read as stopped).
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recording backend when it is the one in use, else none.
    NullAudioBackend* nullBackend() { return nullBackend_; }
    // Changes whenever the backend is replaced, so a source can tell its voices are gone.
    uint64_t generation() const { return generation_; }

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    int listenerCount() const { return listeners_; }
    void AddListener();
    void RemoveListener() { --listeners_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* nullBackend_ = nullptr;
    uint64_t generation_ = 1;
    float masterVolume_ = 1;
    bool paused_ = false;
    int listeners_ = 0;
    int hook_ = 0;
};

}  // namespace engine
