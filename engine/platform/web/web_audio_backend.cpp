/*
 * Plays clips through one OpenAL device and context, which Install opens and hands over inside the
 * backend. Play turns a clip into a cached 16-bit buffer and binds it to a new source, recorded in
 * voices_ under the returned id; the other voice calls look that id up and ignore one that is
 * gone. A source runs only while neither its own paused flag nor masterPaused_ holds it back.
 * Update has to be called regularly, because it frees the sources that have played to their end.
 */
#include "engine/platform/web/web_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine::web {
namespace web_audio_detail {

// A clip's samples as 16-bit signed, interleaved as stored.
std::vector<int16_t> ToPcm16(const AudioClip& clip) {
    const auto data = clip.data();
    const size_t count = static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels());
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        int32_t v = 0;
        switch (clip.format()) {
            // Unsigned 8-bit has its silence at 128: 128 gives 0, 255 gives 32512 and 0 gives
            // -32768.
            case AudioSampleFormat::Pcm8: v = (static_cast<int32_t>(data[i]) - 128) << 8; break;
            case AudioSampleFormat::Pcm16: v = static_cast<int16_t>(data[i * 2] | (data[i * 2 + 1] << 8)); break;
            case AudioSampleFormat::Pcm24:
                // Keeps the upper two of three little-endian bytes. They go to the top of 32 bits
                // first so that the signed shift back carries the sign: bytes 00 00 80 give
                // -32768.
                v = static_cast<int32_t>(static_cast<uint32_t>(data[i * 3 + 1]) << 16 |
                                         static_cast<uint32_t>(data[i * 3 + 2]) << 24) >>
                    16;
                break;
            case AudioSampleFormat::Pcm32:
                v = static_cast<int32_t>(static_cast<uint32_t>(data[i * 4 + 2]) << 16 |
                                         static_cast<uint32_t>(data[i * 4 + 3]) << 24) >>
                    16;
                break;
            case AudioSampleFormat::Float32: {
                float f = 0;
                std::memcpy(&f, &data[i * 4], 4);
                // Clamped first, because a louder value would not fit 16 bits: 1.5 becomes 1 and
                // gives 32767, while 0.5 gives 16383.
                f = f < -1 ? -1 : f > 1 ? 1 : f;
                v = static_cast<int32_t>(f * 32767.0f);
                break;
            }
        }
        out[i] = static_cast<int16_t>(v);
    }
    return out;
}

}  // namespace web_audio_detail

bool WebAudioBackend::Install() {
    std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend());
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        // device_ is not set yet, so the backend's destructor would not close this device.
        if (device) alcCloseDevice(device);
        Debug::LogWarning("Audio: the page has no audio; sounds are not played");
        return false;
    }
    backend->device_ = device;
    backend->context_ = context;
    AudioSystem::Current().SetBackend(std::move(backend));
    return true;
}

WebAudioBackend::~WebAudioBackend() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context current, and the context goes before its device.
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.second);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned WebAudioBackend::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.second;
    if (clip->channels() < 1 || clip->channels() > 2 || clip->samples() <= 0) return 0;
    const std::vector<int16_t> pcm = web_audio_detail::ToPcm16(*clip);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Debug::LogWarning("Audio: cannot take the sound " + clip->name());
        buffer = 0;
    }
    // Holding the clip keeps its address from being reused by another clip, which would then find
    // the wrong buffer. A failed upload is stored as 0, so later plays return at the lookup
    // without a second try or warning.
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

VoiceId WebAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    if (!clip) return kNoVoice;
    const ALuint buffer = BufferOf(clip);
    if (!buffer) return kNoVoice;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return kNoVoice;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, params.volume);
    const VoiceId id = next_++;
    voices_[id] = Voice{source, false};
    // Under a master pause the source stays unstarted, with its voice already recorded;
    // SetMasterPaused(false) starts it.
    if (!masterPaused_) alSourcePlay(source);
    return id;
}

void WebAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
}

void WebAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    // The check for no change matters: alSourcePlay on a source already playing would restart it
    // from the beginning.
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (paused) alSourcePause(it->second.source);
    else if (!masterPaused_) alSourcePlay(it->second.source);
}

void WebAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_GAIN, volume);
}

bool WebAudioBackend::IsActive(VoiceId voice) const { return voices_.count(voice) != 0; }

void WebAudioBackend::SetMasterVolume(float volume) { alListenerf(AL_GAIN, volume); }

void WebAudioBackend::SetMasterPaused(bool paused) {
    if (paused == masterPaused_) return;
    masterPaused_ = paused;
    for (auto& [id, v] : voices_) {
        if (v.paused) continue;
        if (paused) alSourcePause(v.source);
        else alSourcePlay(v.source);
    }
}

void WebAudioBackend::Update() {
    // A voice whose source ran out has finished (a paused one has not).
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // A looping source does not stop by itself, so its voice lasts until Stop.
        if (state == AL_STOPPED && !it->second.paused && !masterPaused_) {
            alDeleteSources(1, &it->second.source);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::web
