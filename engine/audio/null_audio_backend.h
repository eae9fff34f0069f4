#pragma once
// The backend with no sound device: it keeps time for every voice on a clock (the
// engine's unscaled time unless one is given) so voices finish when their clip's length
// has gone by, and it records the latest requests (up to kKeptEvents), for tests and
// headless runs to read. A long headless run neither grows nor allocates per sound.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

enum class AudioEventKind { Play, Stop, Pause, Resume, Volume };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    VoiceId voice = kNoVoice;
    std::string_view clip;  // the clip's name (its resource path), kept alive by `source`
    float volume = 1;       // at play, or the new volume
    bool loop = false;
    double time = 0;  // clock time of the request
    std::shared_ptr<const AudioClip> source;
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

    // Older requests are dropped, half of them at a time, once this many are kept.
    static constexpr size_t kKeptEvents = 4096;

    // What was asked of the backend, in order (the latest kKeptEvents at most).
    const std::vector<AudioEvent>& events() const { return events_; }
    // Just the plays (optionally of one clip).
    std::vector<AudioEvent> Plays(std::string_view clip = {}) const;
    int CountPlays(std::string_view clip) const;
    int activeVoiceCount() const;
    float masterVolume() const { return masterVolume_; }
    void ClearEvents() { events_.clear(); }

private:
    struct Voice {
        VoiceId id = kNoVoice;
        std::shared_ptr<const AudioClip> clip;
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
    // The voice of an id, or none. Voices are kept in id order.
    Voice* FindVoice(VoiceId voice);
    const Voice* FindVoice(VoiceId voice) const;
    bool IsActive(const Voice& v) const;

    Clock clock_;
    std::vector<Voice> voices_;
    std::vector<AudioEvent> events_;
    VoiceId nextVoice_ = 1;
    float masterVolume_ = 1;
    bool masterPaused_ = false;
};

}  // namespace engine
