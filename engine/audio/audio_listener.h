#pragma once
// Marks the object that hears the scene (normally on the main camera) and holds the
// master volume and pause of all sound. Sound is not placed in space: every source
// plays at its own volume wherever it is.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public ComponentOf<AudioListener> {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
