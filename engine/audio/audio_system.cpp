/*
 * Owns the backend that sounds go to and passes the master volume and pause on to it. It starts
 * with the null backend, so backend_ is set from construction on, and an engine phase hook updates
 * whichever backend is current.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem() {
    auto null = std::make_unique<NullAudioBackend>();
    nullBackend_ = null.get();
    backend_ = std::move(null);
    hook_ = Engine::Current().AddPhaseHook(FramePhase::PlatformEvents, [this] { backend_->Update(); });
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it must not outlive the object.
    if (Engine::HasCurrent()) Engine::Current().RemovePhaseHook(hook_);
}

AudioSystem& AudioSystem::Current() { return Engine::Current().Service<AudioSystem>(); }

AudioSystem* AudioSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    // The cast gives null for another kind of backend, so no pointer to the destroyed one remains.
    nullBackend_ = dynamic_cast<NullAudioBackend*>(backend_.get());
    // A new backend does not know the settings made earlier, so they are handed over here.
    backend_->SetMasterVolume(masterVolume_);
    backend_->SetMasterPaused(paused_);
    ++generation_;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    backend_->SetMasterPaused(paused);
}

void AudioSystem::AddListener() {
    if (++listeners_ > 1)
        Debug::LogWarning("AudioListener: " + std::to_string(listeners_) + " listeners are enabled; keep exactly one");
}

}  // namespace engine
