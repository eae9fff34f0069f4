#include "engine/platform/sdl/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {
// Audio subsystems kept after an open that failed. Quitting SDL audio waits for its ALSA
// hot-plug thread, which sleeps about 0.1 s between polls: done at once, that wait came
// before the first frame on every machine without a sound device, and done at shutdown
// it came after the last frame. They are never quit: the end of the process takes the
// thread with it (the records are saved before the window closes).
int g_heldAfterFailure = 0;
}  // namespace

// The two failures leave SDL in different states: when the subsystem does not start there is
// nothing to undo, but when only the device fails the subsystem stays started and is counted for
// Uninstall.
std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error, const MixerOptions& o) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<SdlMixerBackend>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("cannot start SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(o.frequency, AUDIO_S16SYS, o.channels, o.chunkSize) != 0) {
        const std::string why = std::string("cannot open the sound device: ") + Mix_GetError();
        ++g_heldAfterFailure;
        return fail(why);
    }
    // SDL_mixer marks a paused channel with the tick count, and reads 0 as "not paused":
    // a pause in the first millisecond after SDL started would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    // Made only once the device is open, because the destructor closes the mixer and quits the
    // audio subsystem. The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than the one asked for, so Convert aims
    // at what was really opened.
    Mix_QuerySpec(&frequency, &format, &channels);
    backend->frequency_ = frequency;
    backend->channels_ = channels;
    backend->format_ = format;
    const int count = Mix_AllocateChannels(std::max(1, o.mixChannels));
    backend->channelVoice_.assign(static_cast<size_t>(count), kNoVoice);
    return backend;
}

bool SdlMixerBackend::Install(const MixerOptions& options) {
    std::string error;
    auto backend = Open(&error, options);
    if (!backend) {
        Debug::LogWarning("Audio: no sound device (" + error + "); sounds are not played");
        return false;
    }
    AudioSystem::Current().SetBackend(std::move(backend));
    return true;
}

void SdlMixerBackend::Uninstall() {
    AudioSystem* system = AudioSystem::Find();
    if (system && dynamic_cast<SdlMixerBackend*>(&system->backend()))
        system->SetBackend(std::make_unique<NullAudioBackend>());
}

bool SdlMixerBackend::AudioHeldAfterFailure() { return g_heldAfterFailure > 0; }

SdlMixerBackend::~SdlMixerBackend() {
    // Order matters: channels stop before their chunks go, and chunks go before the mixer closes.
    // Mix_FreeChunk leaves the samples alone, since Mix_QuickLoad_RAW did not allocate them; they
    // belong to the pcm vectors, freed with clips_ after this body.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Convert(const AudioClip& clip, std::vector<uint8_t>& out) const {
    const std::span<const uint8_t> data = clip.data();
    SDL_AudioFormat from = AUDIO_S16LSB;
    std::vector<uint8_t> widened;
    std::span<const uint8_t> source = data;
    switch (clip.format()) {
        case AudioSampleFormat::Pcm8: from = AUDIO_U8; break;
        case AudioSampleFormat::Pcm16: from = AUDIO_S16LSB; break;
        case AudioSampleFormat::Pcm32: from = AUDIO_S32LSB; break;
        case AudioSampleFormat::Float32: from = AUDIO_F32LSB; break;
        case AudioSampleFormat::Pcm24:
            // SDL has no 24-bit format: each sample goes into the top bytes of 32 bits.
            from = AUDIO_S32LSB;
            widened.reserve(data.size() / 3 * 4);
            for (size_t i = 0; i + 2 < data.size(); i += 3)
                widened.insert(widened.end(), {0, data[i], data[i + 1], data[i + 2]});
            source = widened;
            break;
    }
    if (clip.channels() <= 0 || clip.frequency() <= 0 || source.empty()) return false;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(clip.channels()), clip.frequency(), format_,
                                        static_cast<Uint8>(channels_), frequency_);
    if (built < 0) return false;
    out.assign(source.begin(), source.end());
    if (built == 0) return true;
    cvt.len = static_cast<int>(source.size());
    out.resize(source.size() * static_cast<size_t>(cvt.len_mult));
    cvt.buf = out.data();
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    out.resize(static_cast<size_t>(cvt.len_cvt));
    return true;
}

// The cache is keyed by address. Its entry shares ownership of the clip, so no other clip can take
// that address while the entry exists, and entries stay until the backend is destroyed. Null means
// the clip could not be converted.
Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = clips_.find(clip.get());
    if (it != clips_.end()) return it->second.chunk;
    Converted c;
    c.clip = clip;
    if (Convert(*clip, c.pcm) && !c.pcm.empty()) {
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    } else {
        Debug::LogWarning("Audio: cannot convert '" + clip->name() + "' for the sound device: " + SDL_GetError());
    }
    // Remembered even when it failed, so the warning comes once. Moving the vector keeps
    // its buffer, which the chunk points into.
    return clips_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

int SdlMixerBackend::ChannelVolume(float volume) const {
    // Clamped after multiplying, then scaled to the mixer's 0 to 128: a voice at 0.5 under a
    // master of 0.5 gives 0.25, so 32.
    return static_cast<int>(std::lround(std::clamp(volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

VoiceId SdlMixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    if (!clip) return kNoVoice;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return kNoVoice;
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<size_t>(channel) >= channelVoice_.size()) return kNoVoice;
    // The volume is set before the channel starts so no sample plays at an old one.
    Mix_Volume(channel, masterPaused_ ? 0 : ChannelVolume(params.volume));
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) return kNoVoice;
    // Only a playing channel can be paused, so under a master pause it starts silent, is paused at
    // once and then gets its real volume for the resume.
    if (masterPaused_) {
        Mix_Pause(channel);
        Mix_Volume(channel, ChannelVolume(params.volume));
    }
    const VoiceId id = next_++;
    voices_[id] = Voice{channel, params.volume, false};
    // This also retires the channel's previous voice: if voice 5 ended on channel 0 and voice 9
    // starts there, Find(5) now returns null even while voices_ still holds 5.
    channelVoice_[static_cast<size_t>(channel)] = id;
    return id;
}

const SdlMixerBackend::Voice* SdlMixerBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    // A finished voice's channel may already play someone else's sound.
    if (channelVoice_[static_cast<size_t>(it->second.channel)] != voice) return nullptr;
    return &it->second;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (const Voice* v = Find(voice)) {
        const int channel = v->channel;
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<size_t>(channel)] = kNoVoice;
    }
    voices_.erase(voice);
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Find(voice)) return;
    // Kept during a master pause too, where a voice unpaused here stays silent until
    // SetMasterPaused(false) resumes it.
    it->second.paused = paused;
    if (paused) Mix_Pause(it->second.channel);
    else if (!masterPaused_) Mix_Resume(it->second.channel);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Find(voice)) return;
    it->second.volume = volume;
    Mix_Volume(it->second.channel, ChannelVolume(volume));
}

bool SdlMixerBackend::IsActive(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && (Mix_Playing(v->channel) || Mix_Paused(v->channel));
}

void SdlMixerBackend::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    // Voices keep their unscaled volume, so lowering the master to 0 and raising it again restores
    // the old balance.
    for (const auto& [id, v] : voices_)
        if (Find(id)) Mix_Volume(v.channel, ChannelVolume(v.volume));
}

void SdlMixerBackend::SetMasterPaused(bool paused) {
    if (paused == masterPaused_) return;
    masterPaused_ = paused;
    for (const auto& [id, v] : voices_) {
        // A voice paused on its own is skipped both ways, so lifting the master pause does not
        // start it.
        if (!Find(id) || v.paused) continue;
        if (paused) Mix_Pause(v.channel);
        else Mix_Resume(v.channel);
    }
}

void SdlMixerBackend::Update() {
    std::erase_if(voices_, [this](const auto& entry) { return !IsActive(entry.first); });
}

int SdlMixerBackend::activeVoiceCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += IsActive(id) ? 1 : 0;
    return n;
}

}  // namespace engine::sdl
