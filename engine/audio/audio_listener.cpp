/*
 * Forwards volume and pause to the one AudioSystem, so listeners share these values; enabling or
 * disabling a listener just adjusts the system's count.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Current().masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Current().SetMasterVolume(volume); }
bool AudioListener::pause() { return AudioSystem::Current().paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Current().SetPaused(paused); }

void AudioListener::OnEnable() { AudioSystem::Current().AddListener(); }
void AudioListener::OnDisable() {
    // Without an audio system there is no count to lower.
    if (AudioSystem* s = AudioSystem::Find()) s->RemoveListener();
}

}  // namespace engine
