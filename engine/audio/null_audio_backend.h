#pragma once
// The backend with no sound device: it keeps time for every voice on a clock (the
// engine's unscaled time unless one is given) so voices finish when their clip's length
// has gone by, and it records every request, for tests and headless runs to read.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

enum class AudioEventKind { Play, Stop, Pause, Resume, Volume };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    VoiceId voice = kNoVoice;
    std::string clip;  // the clip's name (its resource path)
    float volume = 1;  // at play, or the new volume
    bool loop = false;
    double time = 0;   // clock time of the request
};

class NullAudioBackend final : public AudioBackend {
public:
    using Clock = std::function<double()>;
    explicit NullAudioBackend(Clock clock = {});

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void SetMasterPaused(bool paused) override;

    // Everything asked of the backend, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Just the plays (optionally of one clip).
    std::vector<AudioEvent> Plays(std::string_view clip = {}) const;
    int CountPlays(std::string_view clip) const;
    int activeVoiceCount() const;
    float masterVolume() const { return masterVolume_; }
    void ClearEvents() { events_.clear(); }

private:
    struct Voice {
        std::string clip;
        double length = 0;
        bool loop = false;
        bool paused = false;
        bool stopped = false;
        double playedBefore = 0;  // seconds played before the current run
        double runStart = 0;      // clock time the current run began
        bool running = true;
    };
    double Now() const { return clock_(); }
    double Elapsed(const Voice& v) const;
    void Record(AudioEventKind kind, VoiceId voice, float volume);
    void Suspend(Voice& v);
    void Resume(Voice& v);
    void Prune();

    Clock clock_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<AudioEvent> events_;
    VoiceId nextVoice_ = 1;
    float masterVolume_ = 1;
    bool masterPaused_ = false;
};

}  // namespace engine
