/*
 * Plays the game's music on one looping AudioSource and its effects as one-shots on the same
 * source, following the player's settings and stored volumes. The battlefield's hooks lead to
 * PlayOneShot through a look-up of the current controller. Button clicks are held back briefly and
 * give way to any other sound, which PlayOther signals through _haveOtherSoundPlay. Looped effects
 * are coroutines steered by two counts: the entries in SoundEffectLoop say how many are wanted,
 * _loopsRunning how many run.
 */
#include "game/audio/audio_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/audio/audio_clip_cache.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"
#include "game/battlefield/field.h"
#include "game/battlefield/field_fake.h"
#include "game/battlefield/unit.h"
#include "game/data/records/data_manager.h"

namespace Controllers {
namespace {

// The controller found or made for the running engine, so Instance() is a cheap look-up.
struct AudioControllerSlot final : engine::EngineService {
    // Held as a Ref, so once the controller is destroyed this reads as null and Find searches
    // again.
    engine::Ref<AudioController> controller;
};

// A loop turn lasts at least this long, so a clip of no length cannot spin every frame.
constexpr float kMinLoopTurn = 0.05f;

const Puzzle::Data::SettingData& Settings() { return Puzzle::Data::DataManager::Instance().SettingData; }

using SoundHook = std::function<void(const std::string&, float)>;

// The battlefield's sound hooks: units and shots, the grid's delete, the demonstration merge.
std::array<SoundHook*, 3> BattlefieldHooks() {
    // Awake and OnDestroy match these to _installedHooks by index, so both must see the same
    // order.
    return {&Puzzle::Unit::PlaySound(), &Puzzle::Field::PlayOneShot(), &Puzzle::FieldFake::PlayOneShot()};
}

// A missing key counts as full volume and a stored 1.7 reads as 1. NaN needs its own test because
// std::clamp would hand it back unchanged.
float StoredVolume(const char* key) {
    const float v = engine::PlayerPrefs::GetFloat(key, 1.0f);
    return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

void PlayThroughController(const std::string& path, float volume) {
    if (AudioController* controller = AudioController::Find()) controller->PlayOneShot(path, volume);
}

}  // namespace

float AudioController::MusicVolume() { return StoredVolume(MUSIC_VOLUME); }
float AudioController::SoundVolume() { return StoredVolume(SOUND_VOLUME); }

// The playing source is updated at once, with the value as read back from the store.
void AudioController::SetMusicVolume(float volume) {
    engine::PlayerPrefs::SetFloat(MUSIC_VOLUME, std::clamp(volume, 0.0f, 1.0f));
    if (AudioController* controller = Find())
        if (engine::AudioSource* source = controller->audioSource()) source->SetClipVolume(MusicVolume());
}

// Nothing else to update: the stored value is read whenever a sound starts, so a change is heard
// from the next one on.
void AudioController::SetSoundVolume(float volume) {
    engine::PlayerPrefs::SetFloat(SOUND_VOLUME, std::clamp(volume, 0.0f, 1.0f));
}

// A failed search leaves the slot null, so the next call searches the scene again.
AudioController* AudioController::Find() {
    auto& slot = engine::Engine::Current().Service<AudioControllerSlot>();
    if (AudioController* found = slot.controller.get()) return found;
    AudioController* found = engine::FindObjectOfType<AudioController>(true);
    slot.controller = found;
    return found;
}

AudioController& AudioController::Instance() {
    if (AudioController* found = Find()) return *found;
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(go);
    // The source is added before the controller so that audioSource() finds it and does not add a
    // second one.
    go->AddComponent<engine::AudioSource>()->playOnAwake = false;
    AudioController* controller = go->AddComponent<AudioController>();
    engine::Engine::Current().Service<AudioControllerSlot>().controller = controller;
    return *controller;
}

engine::AudioSource* AudioController::audioSource() {
    if (engine::AudioSource* source = _audioSource.get()) return source;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source && gameObject()) {
        source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    _audioSource = source;
    return source;
}

void AudioController::Awake() {
    // Hooks someone else set (a test's recorder) are left alone.
    const auto hooks = BattlefieldHooks();
    // Remembers which hooks were filled here, so that OnDestroy empties those and no others.
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (*hooks[i]) continue;
        *hooks[i] = PlayThroughController;
        _installedHooks[i] = true;
    }
}

void AudioController::OnDestroy() {
    const auto hooks = BattlefieldHooks();
    for (size_t i = 0; i < hooks.size(); ++i)
        if (_installedHooks[i]) *hooks[i] = nullptr;
    _installedHooks = {};
    BaseController::OnDestroy();
}

void AudioController::OnEnable() {
    if (_registered) {
        OnSettingChangeCallback();  // back from a deactivation, which stopped the music
        return;
    }
    _registered = true;
    // The data manager keeps its callbacks for the run; a Ref makes a stale one harmless.
    engine::Ref<AudioController> self(this);
    // Registered once per controller, guarded by _registered; otherwise every new enable would add
    // another callback.
    Puzzle::Data::DataManager::Instance().OnSettingChangeCallback.push_back([self] {
        if (AudioController* controller = self.get()) controller->OnSettingChangeCallback();
    });
}

void AudioController::OnDisable() {
    // Our routines end with the deactivation: forget what they would have undone.
    _isPlaying = false;
    // The routine that would clear this flag is gone; left true, it would block clicks until
    // another sound had played.
    _haveOtherSoundPlay = false;
    _corAfterOtherSoundPlay = {};
    _corPlayButtonClick = {};
    _loopsRunning.clear();
    SoundEffectLoop.clear();
}

std::shared_ptr<const engine::AudioClip> AudioController::CachedClip(const std::string& audioName) const {
    const auto it = AudioClips.find(audioName);
    return it != AudioClips.end() ? it->second : nullptr;
}

bool AudioController::CheckClipExist(const std::string& audioName) {
    if (CachedClip(audioName)) return true;
    // The engine's cache remembers a path that failed, so a missing sound is reported once.
    auto clip = engine::AudioClipCache::Current().Get(audioName);
    if (!clip) return false;
    AudioClips[audioName] = std::move(clip);
    return true;
}

// The clip is set even when music is off, so that OnSettingChangeCallback has something to start
// when the player turns it on.
void AudioController::PlayLoop(const std::string& audioName) {
    if (!CheckClipExist(audioName)) return;
    engine::AudioSource* source = audioSource();
    if (!source) return;
    source->SetClip(CachedClip(audioName));
    source->SetLoop(true);
    source->SetClipVolume(MusicVolume());
    if (Settings().Music()) {
        _isPlaying = true;
        source->Play();
    }
}

// A click is not played at once. It is dropped if another sound played within the last
// _timeWaitClickButton seconds, and a second click during the wait restarts it, so quick clicks
// give one sound. Clicks ignore `volume`.
void AudioController::PlayOneShot(const std::string& audioName, float volume) {
    if (!CheckClipExist(audioName) || !Settings().Sound()) return;
    if (audioName == CLICK) {
        if (_haveOtherSoundPlay) return;
        StopCoroutine(_corPlayButtonClick);
        _corPlayButtonClick = StartCoroutine(PlayButtonClick());
        return;
    }
    PlayOther(CachedClip(audioName), volume);
}

void AudioController::PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (!clip || !Settings().Sound()) return;
    PlayOther(clip, volume);
}

void AudioController::PlayOther(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    engine::AudioSource* source = audioSource();
    if (!source) return;
    _haveOtherSoundPlay = true;
    // The caller's volume scales the stored one: 0.5 with a sound setting of 0.4 plays at 0.2.
    source->PlayOneShot(clip, volume * SoundVolume());
    // Restarting the timer counts the quiet period from the latest sound; an older timer would
    // otherwise clear the flag too early.
    StopCoroutine(_corAfterOtherSoundPlay);
    _corAfterOtherSoundPlay = StartCoroutine(AfterOtherSoundPlay());
}

engine::Routine AudioController::AfterOtherSoundPlay() {
    co_await engine::WaitForSecondsRealtime(_timeWaitClickButton);
    _haveOtherSoundPlay = false;
}

engine::Routine AudioController::PlayButtonClick() {
    _haveOtherSoundPlay = false;
    co_await engine::WaitForSecondsRealtime(_timeWaitClickButton);
    // A sound that began during the wait is still seen here, since its own timer started later and
    // lasts just as long.
    if (_haveOtherSoundPlay) co_return;
    const auto clip = CachedClip(CLICK);
    engine::AudioSource* source = audioSource();
    if (clip && source) source->PlayOneShot(clip, SoundVolume());
}

void AudioController::PlayLoopSoundEffect(const std::string& audioName, float volume) {
    if (!CheckClipExist(audioName) || !Settings().Sound()) return;
    // Both counts go up before the routine starts, so its first LeaveLoop check finds them equal
    // and lets it play.
    SoundEffectLoop.push_back(audioName);
    ++_loopsRunning[audioName];
    StartCoroutine(LoopSoundEffect(audioName, volume));
}

// Withdraws one request, not all loops of that name. The loop notices when its current wait ends,
// so the clip already playing runs out.
void AudioController::StopLoopSoundEffect(const std::string& audioName) {
    const auto it = std::find(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName);
    if (it != SoundEffectLoop.end()) SoundEffectLoop.erase(it);
}

// Decides whether the calling loop is surplus and, if so, signs it off. With two loops running and
// one stopped, the first to wake sees 2 running against 1 wanted and leaves; the second sees 1
// against 1 and goes on.
bool AudioController::LeaveLoop(const std::string& audioName) {
    const auto wanted = std::count(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName);
    int& running = _loopsRunning[audioName];
    if (running <= wanted) return false;
    --running;
    return true;
}

// The name is taken by value because the routine outlives the call that started it.
engine::Routine AudioController::LoopSoundEffect(std::string audioName, float volume) {
    while (!LeaveLoop(audioName)) {
        // Our own share of the clip, held across the wait.
        const std::shared_ptr<const engine::AudioClip> clip = CachedClip(audioName);
        if (!clip) {  // taken out of the cache meanwhile: this loop is over
            // Takes back this loop's request and its running count together, so the remaining
            // loops of that name still balance.
            StopLoopSoundEffect(audioName);
            --_loopsRunning[audioName];
            co_return;
        }
        // This overload checks the sound setting on every turn, so a loop falls silent while sound
        // is off and is heard again once it is back on.
        PlayOneShot(clip, volume);
        co_await engine::WaitForSecondsRealtime(std::max(clip->length(), kMinLoopTurn));
    }
}

void AudioController::OnSettingChangeCallback() {
    engine::AudioSource* source = audioSource();
    if (!source || !source->clip()) return;
    const bool music = Settings().Music();
    // Acts only on a change, so music that is already playing is not restarted when some other
    // setting changes.
    if (_isPlaying) {
        if (!music) source->Stop();
    } else if (music) {
        source->Play();
    }
    _isPlaying = music;
}

}  // namespace Controllers
