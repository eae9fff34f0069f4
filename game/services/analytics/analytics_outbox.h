#pragma once
// The local end of the analytics and attribution services: every record becomes one JSON
// line, stamped with the time and an id, in the data folder
//   analytics/events.jsonl       (cloud analytics: events and user properties)
//   analytics/attribution.jsonl  (attribution: tracked events and ad revenue)
// and, when a collector address is set (AnalyticsCollectorSettings), the lines are POSTed
// in batches with the engine's web requests, one request at a time, from a frame hook.
// A failed POST keeps the lines and tries again on a later frame, waiting longer each
// time; lines left when the run ends go with the next run. Nothing here blocks a frame.
//
// POST body: {"app": ..., "version": ..., "stream": "events"|"attribution", "events": [lines]}
// A 2xx answer accepts the batch; a refusal of the batch itself (400, 413, 415, 422)
// skips it (it stays in the local file) with a warning; everything else (connection
// errors, 401, 403, 404, 408, 429, 5xx, ...) keeps it and tries again.
//
// One per engine (Engine::Service), created on first use.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "game/services/analytics/analytics_collector_settings.h"
#include "game/services/analytics/json_lines_file.h"

namespace engine {
class WebRequestOperation;
}

namespace Zeo::MOD {

class AnalyticsOutbox final : public engine::EngineService {
public:
    enum class Stream { Events = 0, Attribution = 1 };

    AnalyticsOutbox();
    ~AnalyticsOutbox() override;
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // The running engine's outbox.
    static AnalyticsOutbox& Instance();

    // Writes `record` (an object) as one line after "time" and "id". False when it could
    // not be kept.
    bool Append(Stream stream, const nlohmann::ordered_json& record);

    const AnalyticsCollectorSettings& settings() const { return settings_; }
    // Replaces the loaded settings (tools, tests); a new address is used from the next frame.
    void SetSettings(AnalyticsCollectorSettings settings);

    // Sends what is waiting at the next frame, without the flush interval (pause, quit).
    void FlushSoon();

    // Lines the collector has not accepted yet.
    size_t pendingCount(Stream stream) const { return streams_[Index(stream)].pending; }
    bool uploading() const { return inFlight_ != nullptr; }
    const JsonLinesFile& file(Stream stream) const { return *streams_[Index(stream)].file; }

private:
    struct StreamState {
        std::unique_ptr<JsonLinesFile> file;
        size_t pending = 0;
        double pendingSince = 0;  // real time the oldest pending line started waiting
    };
    static size_t Index(Stream stream) { return static_cast<size_t>(stream); }
    static const char* Name(Stream stream);

    void Tick();
    bool ShouldSend(const StreamState& state, double now) const;
    void SendBatch(Stream stream);
    void OnBatchDone(Stream stream, uint64_t end, size_t lines, long status, bool connectionError);
    void RotateIfLarge(Stream stream);

    AnalyticsCollectorSettings settings_;
    std::array<StreamState, 2> streams_;
    engine::Engine* engine_ = nullptr;
    int hookId_ = 0;
    std::string runId_;
    uint64_t sequence_ = 0;

    std::shared_ptr<engine::WebRequestOperation> inFlight_;
    Stream inFlightStream_ = Stream::Events;
    uint64_t inFlightEnd_ = 0;
    size_t nextStream_ = 0;  // round robin between the two streams
    double nextAttemptAt_ = 0;
    double retryDelay_ = 0;
    bool failing_ = false;  // the failure warning is logged once per streak
    bool flushSoon_ = false;
};

}  // namespace Zeo::MOD
