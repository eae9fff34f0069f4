#pragma once
// The game's one sound player: the looping background music and every one-shot
// effect, on the single AudioSource of its scene object. Clips are loaded by resource
// path on first use and kept for the run. The player's Music and Sound switches
// (SettingData) gate what starts; a change of Music starts or stops the music at once.
//
//   AudioController::Instance().PlayLoop("Audios/Bg");
//   AudioController::Instance().PlayOneShot("Audios/Merge", 1);
//   if (auto* audio = AudioController::Find()) audio->PlayOneShot("Audios/Win", 1);
//
// Click guard: "Audios/Click" is held back `_timeWaitClickButton` (0.07 s) and dropped
// when any other sound starts within that time before or after it, so a button that
// plays its own sound is not also heard clicking.
//
// Volumes: the player's music and sound volumes (0..1, kept in the preference store
// under MUSIC_VOLUME and SOUND_VOLUME, 1 until set) scale the music and every effect.
//
// A path with no clip is ignored by every play call. The guard, the click delay and
// the effect loops run on the real-time clock, like the sounds they time, so a slowed
// or paused game does not stretch or freeze them.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/common/base_controller.h"

namespace Controllers {

class AudioController final : public engine::ComponentOf<AudioController, BaseController> {
public:
    static constexpr const char* OBJECT_NAME = "AudioController";
    static constexpr const char* CLICK = "Audios/Click";
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* SOUND_VOLUME = "SoundVolume";

    // The stored volumes; a missing, unreadable or out-of-range value reads as 1 or is
    // brought into 0..1.
    static float MusicVolume();
    static float SoundVolume();
    // Store a volume (clamped to 0..1) and apply it at once: the music playing now
    // follows, effects play at the new volume from the next one on.
    static void SetMusicVolume(float volume);
    static void SetSoundVolume(float volume);

    // The controller of the running engine: the one in the loaded scenes, or a new
    // object "AudioController" (kept across scene loads) with an AudioSource.
    static AudioController& Instance();
    // The existing controller, or none; creates nothing.
    static AudioController* Find();

    // Clip cache by resource path; holds only clips that loaded.
    std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> AudioClips;
    // Effects looping now; a name appears once per PlayLoopSoundEffect not yet stopped.
    std::vector<std::string> SoundEffectLoop;

    // The audio source on this object (added, not playing on awake, when missing).
    engine::AudioSource* audioSource();

    // Makes the clip the looping music; starts it when Music is on, else only prepares it.
    void PlayLoop(const std::string& audioName);
    // An effect by path (nothing when Sound is off or there is no clip); "Audios/Click"
    // goes through the click guard and always plays at the full sound volume.
    void PlayOneShot(const std::string& audioName, float volume);
    // An effect already loaded (nothing when Sound is off or the clip is none).
    void PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
    // Repeats the effect back to back until StopLoopSoundEffect; each start runs its own
    // loop and each stop ends one of them at its next turn.
    void PlayLoopSoundEffect(const std::string& audioName, float volume);
    void StopLoopSoundEffect(const std::string& audioName);
    // True when the clip is cached, or loads now (and is cached).
    bool CheckClipExist(const std::string& audioName);
    // Follows the Music switch: stops or starts the prepared music. Registered with the
    // data manager's OnSettingChangeCallback when this first becomes active.
    void OnSettingChangeCallback();

    // The music is playing.
    bool isPlaying() const { return _isPlaying; }
    // A sound other than the click started less than the guard interval ago.
    bool haveOtherSoundPlay() const { return _haveOtherSoundPlay; }
    float timeWaitClickButton() const { return _timeWaitClickButton; }

    // While it lives, the battlefield's sound hooks (Unit::PlaySound, Field::PlayOneShot,
    // FieldFake::PlayOneShot) that nobody else set play through the controller.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine AfterOtherSoundPlay();
    engine::Routine PlayButtonClick();
    engine::Routine LoopSoundEffect(std::string audioName, float volume);
    // True (and the loop counted out) when more loops of `audioName` run than were asked.
    bool LeaveLoop(const std::string& audioName);
    std::shared_ptr<const engine::AudioClip> CachedClip(const std::string& audioName) const;
    void PlayOther(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

    engine::Ref<engine::AudioSource> _audioSource;
    bool _isPlaying = false;
    bool _haveOtherSoundPlay = false;
    float _timeWaitClickButton = 0.07f;
    engine::RoutineHandle _corAfterOtherSoundPlay;
    engine::RoutineHandle _corPlayButtonClick;
    std::unordered_map<std::string, int> _loopsRunning;
    bool _registered = false;
    std::array<bool, 3> _installedHooks{};
};

}  // namespace Controllers
