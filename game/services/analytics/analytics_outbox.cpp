/*
 * Stamps records, appends them to one file per stream and uploads them from a frame hook. Append
 * only writes and counts; Tick picks a stream, SendBatch reads from that file's cursor and posts,
 * and OnBatchDone moves the cursor or schedules a retry. The cursor moves only once a batch is
 * settled, so unsettled lines are read again. Rotation can happen while a request is out, which is
 * why the batch's end offset is kept in a member and shifted along with the file.
 */
#include "game/services/analytics/analytics_outbox.h"

#include <chrono>
#include <ctime>
#include <random>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_requests.h"

namespace Zeo::MOD {
namespace fs = std::filesystem;

namespace {

// Kept well under what collectors accept in one body.
constexpr size_t kMaxBatchBytes = size_t{256} * 1024;

// Fixed-width fields make these texts sort in time order. The milliseconds are the remainder of
// the epoch count, so 1700000000123 gives 123.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
}

// Two 32-bit draws fill the high and low halves of one 64-bit number, padded to 16 hex digits. It
// prefixes record ids so that the sequence, which restarts with each outbox, does not repeat ids
// across runs.
std::string NewRunId() {
    std::random_device device;
    const uint64_t high = device();
    const uint64_t low = device();
    return fmt::format("{:016x}", (high << 32) ^ low);
}

// Only an answer about the batch itself (malformed, too large, of a kind the collector
// does not take) is final. Everything else says the collector cannot take anything now
// (down, busy, throttling, a key that expired, a route being redeployed): dropping the
// batch then would lose it for good.
bool Retriable(long status, bool connectionError) {
    // Checked first because without a connection the status says nothing about the batch.
    if (connectionError) return true;
    return status != 400 && status != 413 && status != 415 && status != 422;
}

}  // namespace

// Rebuilds the pending counts from disk, so lines left by an earlier run are uploaded without a
// new Append. With no data folder the path stays empty and JsonLinesFile keeps the lines in
// memory.
AnalyticsOutbox::AnalyticsOutbox()
    : settings_(AnalyticsCollectorSettings::Load()), engine_(&engine::Engine::Current()), runId_(NewRunId()) {
    const std::string dataDir = engine::Application::persistentDataPath();
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    for (Stream stream : {Stream::Events, Stream::Attribution}) {
        StreamState& state = streams_[Index(stream)];
        fs::path file;
        if (!dataDir.empty()) file = fs::path(dataDir) / "analytics" / (std::string(Name(stream)) + ".jsonl");
        state.file = std::make_unique<JsonLinesFile>(file);
        state.pending = state.file->CountLinesFrom(state.file->cursor());
        // Leftover lines start their flush wait now, since the time they were written is not on
        // this run's clock.
        state.pendingSince = now;
    }
    retryDelay_ = settings_.retrySeconds;
    hookId_ = engine_->AddPhaseHook(engine::FramePhase::PlatformEvents, [this] { Tick(); });
}

AnalyticsOutbox::~AnalyticsOutbox() {
    // A batch still in flight is sent again by the next run: its cursor never moved.
    if (inFlight_) inFlight_->Abort();
    // The hook's lambda holds this, so it must be gone before the members are destroyed.
    engine_->RemovePhaseHook(hookId_);
}

AnalyticsOutbox& AnalyticsOutbox::Instance() { return engine::Engine::Current().Service<AnalyticsOutbox>(); }

const char* AnalyticsOutbox::Name(Stream stream) { return stream == Stream::Events ? "events" : "attribution"; }

bool AnalyticsOutbox::Append(Stream stream, const nlohmann::ordered_json& record) {
    // An ordered object keeps "time" and "id" in front. The sequence is shared by both streams and
    // starts at 1; a failed write still uses up its number, so gaps are possible.
    nlohmann::ordered_json line = {{"time", UtcNow()}, {"id", fmt::format("{}-{}", runId_, ++sequence_)}};
    // A record with its own "time" or "id" key overwrites the stamped value in place.
    for (const auto& [key, value] : record.items()) line[key] = value;
    StreamState& state = streams_[Index(stream)];
    // Replace invalid UTF-8 rather than throw: a name from anywhere must not stop a frame.
    if (!state.file->Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))) {
        engine::Debug::LogWarning(std::string("[Analytics] could not write to ") + Name(stream) + ".jsonl");
        return false;
    }
    // Only the first waiting line starts the clock; later ones must not push the flush back.
    if (state.pending++ == 0) state.pendingSince = engine::Time::realtimeSinceStartupAsDouble();
    RotateIfLarge(stream);
    return true;
}

// Starts a new file once the limit is passed. With a collector, the lines after the cursor move
// over; without one nothing waits to be sent, so the new file starts empty.
void AnalyticsOutbox::RotateIfLarge(Stream stream) {
    StreamState& state = streams_[Index(stream)];
    if (state.file->size() <= settings_.maxFileBytes) return;
    const bool keepUnsent = settings_.collectorEnabled();
    const uint64_t keepFrom = keepUnsent ? state.file->cursor() : state.file->size();
    // Carrying over at most half the limit leaves room to grow, or a large backlog would force a
    // rotation on nearly every Append. With the default 8 MiB limit, up to 4 MiB is kept.
    const auto rotation = state.file->Rotate(keepFrom, settings_.maxFileBytes / 2);
    state.pending = rotation.keptLines;
    if (rotation.droppedLines > 0)
        engine::Debug::LogWarning(
            fmt::format("[Analytics] collector backlog over the limit: {} oldest {} lines not sent",
                        rotation.droppedLines, Name(stream)));
    // The batch's end must follow the moved lines: with an end of 3000 and a shift of 1000 it
    // becomes 2000. If the cut went beyond the batch, it becomes 0, the start of the new file.
    if (inFlight_ && inFlightStream_ == stream)
        inFlightEnd_ = inFlightEnd_ > rotation.shift ? inFlightEnd_ - rotation.shift : 0;
}

// Clears the retry schedule so that a wait earned by the old address does not delay the new one. A
// request already out is left running.
void AnalyticsOutbox::SetSettings(AnalyticsCollectorSettings settings) {
    settings_ = std::move(settings);
    retryDelay_ = settings_.retrySeconds;
    nextAttemptAt_ = 0;
    failing_ = false;
}

void AnalyticsOutbox::FlushSoon() { flushSoon_ = true; }

// With the defaults, 50 waiting lines go at once, while 3 lines go when 5 seconds have passed or a
// flush was asked for.
bool AnalyticsOutbox::ShouldSend(const StreamState& state, double now) const {
    if (state.pending == 0) return false;
    return flushSoon_ || state.pending >= settings_.batchSize ||
           now - state.pendingSince >= settings_.flushIntervalSeconds;
}

void AnalyticsOutbox::Tick() {
    if (inFlight_ || !settings_.collectorEnabled()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (now < nextAttemptAt_) return;
    for (size_t i = 0; i < streams_.size(); ++i) {
        // The search starts after the stream served last, so a busy stream cannot starve the
        // other. nextStream_ may reach 2; the modulo brings it back to 0.
        const size_t index = (nextStream_ + i) % streams_.size();
        if (!ShouldSend(streams_[index], now)) continue;
        nextStream_ = index + 1;
        SendBatch(static_cast<Stream>(index));
        return;
    }
    // Reached only when neither stream has anything to send, so one flush request lasts over
    // several batches and retries until both are drained.
    flushSoon_ = false;
}

void AnalyticsOutbox::SendBatch(Stream stream) {
    StreamState& state = streams_[Index(stream)];
    auto batch = state.file->Read(state.file->cursor(), settings_.batchSize, kMaxBatchBytes);
    if (batch.skipped > 0)
        engine::Debug::LogWarning(fmt::format("[Analytics] {} damaged {} lines skipped", batch.skipped, Name(stream)));
    // Damaged lines were counted as pending too, so 48 good and 2 damaged lines must take 50 off
    // the count.
    const size_t consumed = batch.lines.size() + batch.skipped;
    if (batch.lines.empty()) {
        // With nothing worth posting, the cursor still has to pass the damaged lines, or the next
        // frame would read them again.
        state.file->SetCursor(batch.end);
        // Blank lines are counted as pending but not as consumed, so reaching the end of the file
        // sets the count to 0 outright.
        state.pending = consumed >= state.pending || batch.end >= state.file->size() ? 0 : state.pending - consumed;
        return;
    }
    std::string body = nlohmann::json{
        {"app", engine::Application::identifier()},
        {"version", engine::Application::version()},
        {"stream",
         Name(stream)}}.dump();
    // Removes the closing brace so that the events array can be added as the last key; the final
    // "]}" closes both.
    body.pop_back();  // lines are JSON already; splice them in rather than parse them again
    body += ",\"events\":[";
    for (size_t i = 0; i < batch.lines.size(); ++i) {
        if (i > 0) body += ',';
        body += batch.lines[i];
    }
    body += "]}";

    inFlightStream_ = stream;
    inFlightEnd_ = batch.end;
    auto request = engine::WebRequest::Post(settings_.collectorUrl, std::move(body), "application/json",
                                            settings_.requestTimeoutMs);
    // Only the status matters; the collector's reply is a line or two at most.
    request.SetMaxBodyBytes(size_t{16} * 1024);
    // The end offset is read from the member when the answer arrives, not captured, because a
    // rotation in between may have changed it.
    inFlight_ = engine::WebRequests::Send(std::move(request), [this, stream, consumed](const engine::WebResponse& r) {
        OnBatchDone(stream, inFlightEnd_, consumed, r.responseCode, r.isNetworkError());
    });
}

// Settles the one request in flight. Accepted and refused batches both move the cursor and reset
// the backoff; a retriable failure leaves cursor and count alone, so the same lines are read
// again.
void AnalyticsOutbox::OnBatchDone(Stream stream, uint64_t end, size_t lines, long status, bool connectionError) {
    inFlight_.reset();
    StreamState& state = streams_[Index(stream)];
    const bool accepted = !connectionError && status >= 200 && status < 300;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (accepted || !Retriable(status, connectionError)) {
        if (!accepted)
            engine::Debug::LogWarning(
                fmt::format("[Analytics] collector refused {} {} lines (HTTP {}); they stay in the local file only",
                            lines, Name(stream), status));
        else if (failing_) engine::Debug::Log("[Analytics] collector reachable again");
        state.file->SetCursor(end);
        state.pending = lines >= state.pending ? 0 : state.pending - lines;
        // Lines added during the upload start a fresh flush wait here.
        state.pendingSince = now;
        failing_ = false;
        retryDelay_ = settings_.retrySeconds;
        nextAttemptAt_ = 0;
        return;
    }
    if (!failing_)
        engine::Debug::LogWarning(fmt::format(
            "[Analytics] collector unreachable ({}); {} events kept for a later try",
            connectionError ? std::string("no connection") : fmt::format("HTTP {}", status), state.pending));
    failing_ = true;
    nextAttemptAt_ = now + retryDelay_;
    // With the defaults the waits run 5, 10, 20, 40, 80, 160, then 300 seconds. The 0.001 floor
    // lets a retry setting of 0 grow too.
    retryDelay_ = std::min(settings_.maxRetrySeconds, std::max(retryDelay_ * 2, 0.001));
}

}  // namespace Zeo::MOD
