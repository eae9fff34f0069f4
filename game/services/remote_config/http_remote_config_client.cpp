/*
 * Fetches remote configuration over HTTP as a flat key-to-text table and serves it over a table of
 * defaults. Values pass through two stages: a fetch parks them in fetched_, and ActivateAsync
 * moves them to activated_, which GetValue reads and Keep writes to disk. The constructor loads
 * the kept table, so the last activated values serve again after a restart. Callbacks hold a weak
 * pointer to alive_ and are dropped once the client is gone.
 */
#include "game/services/remote_config/http_remote_config_client.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "game/common/date_clock.h"
#include "game/data/config/i_remote_config.h"
#include "game/services/connectivity/safe_address.h"
#include "game/services/startup/kit_main_thread.h"

namespace Zeo::MOD {
namespace {

constexpr const char* kTag = "[Remote Config Client] ";
constexpr int64_t kMinThrottleMs = 60'000;
constexpr const char* kKeptValues = "values";
constexpr const char* kKeptFetchTime = "fetchTime";
// The answer is a flat object of short texts; a few hundred KB is far more than any
// real one.
constexpr engine::JsonLimits kAnswerLimits{.maxDepth = 64, .maxBytes = size_t{256} * 1024};

// Works in UTC ticks counted from the Unix epoch, as FromUnixTicks takes them, and passes the
// offset on separately so the result keeps it. For ms = 60000 it adds 60 times TicksPerSecond.
Puzzle::DateTime AddMilliseconds(const Puzzle::DateTime& t, int64_t ms) {
    const int64_t unixEpoch = Puzzle::DateTime::FromUnixTicks(0, 0).Ticks();
    const int64_t unixTicks = t.UtcTicks() - unixEpoch + ms * (Puzzle::DateTime::TicksPerSecond / 1000);
    return Puzzle::DateTime::FromUnixTicks(unixTicks, t.OffsetMinutes());
}

}  // namespace

HttpRemoteConfigClient::HttpRemoteConfigClient(std::string address, std::string token)
    : address_(std::move(address)), token_(std::move(token)) {
    // The store must exist before LoadKept, which reads from it.
    kept_ = std::make_unique<engine::PrefStore>(engine::Application::persistentDataPath(), CACHE_FILE);
    LoadKept();
}

HttpRemoteConfigClient::~HttpRemoteConfigClient() {
    *alive_ = false;
    if (inflight_) inflight_->Abort();
}

void HttpRemoteConfigClient::SetDefaultsAsync(ConfigDefaultsTable defaults, Done done) {
    defaults_.clear();
    for (auto& [key, value] : defaults) {
        // The first entry for a key wins: with "a" given as 1 and then as 2, the default stays 1.
        // The table is ready at once; only the notification is posted.
        const bool known =
            std::any_of(defaults_.begin(), defaults_.end(), [&k = key](const auto& d) { return d.first == k; });
        if (!known) defaults_.emplace_back(key, std::move(value.text));
    }
    std::weak_ptr<bool> alive = alive_;
    KitMainThread::Post([alive, done = std::move(done)] {
        if (!alive.expired() && done) done();
    });
}

void HttpRemoteConfigClient::Finish(FetchDone done, TaskStatus status) {
    std::weak_ptr<bool> alive = alive_;
    KitMainThread::Post([alive, done = std::move(done), status] {
        if (!alive.expired() && done) done(status);
    });
}

// Records and logs the failure but does not call the callback, so each caller must do that itself.
// Fetched and active values are left alone, so GetValue goes on serving what it had.
void HttpRemoteConfigClient::Fail(FetchFailureReason reason, std::string_view why) {
    info_.LastFetchStatus = LastFetchStatus::Failure;
    info_.LastFetchFailureReason = reason;
    engine::Debug::LogWarning(std::string(kTag) + "fetch from " + ZeoPlugins::SafeAddress(address_) +
                              " failed: " + std::string(why));
}

// The checks run in order: no address, still throttled, kept values fresh enough, and only then a
// request. The first three answer through Finish, the last from OnResponse.
void HttpRemoteConfigClient::FetchAsync(std::chrono::milliseconds cacheExpiration, FetchDone done) {
    const Puzzle::DateTime now = Puzzle::DateClock::Now();
    if (address_.empty()) {
        if (!warnedNoAddress_) engine::Debug::Log(std::string(kTag) + "no address configured; using the defaults");
        warnedNoAddress_ = true;
        info_.LastFetchStatus = LastFetchStatus::Failure;
        info_.LastFetchFailureReason = FetchFailureReason::Error;
        return Finish(std::move(done), TaskStatus::Faulted);
    }
    // Holds only while the last failure was a throttle and its end time lies ahead. It comes
    // before the freshness test, so during that time even fresh kept values report Faulted.
    if (info_.LastFetchFailureReason == FetchFailureReason::Throttled &&
        now.UtcTicks() < info_.ThrottledEndTime.UtcTicks()) {
        info_.LastFetchStatus = LastFetchStatus::Failure;
        return Finish(std::move(done), TaskStatus::Faulted);
    }
    // An expiration of 0 forces a request, and a minimum FetchTime means nothing was ever fetched.
    // With an expiration of 3600000 ms, values 59 minutes old are fresh and values exactly 60
    // minutes old are not.
    const bool fresh = cacheExpiration.count() > 0 && !info_.FetchTime.IsMinValue() &&
                       now - info_.FetchTime < std::chrono::duration_cast<Puzzle::DateTime::TimeSpan>(cacheExpiration);
    if (fresh) {
        // Gives a following ActivateAsync something to activate; it will report no change. A
        // fetched table still waiting for activation is kept instead.
        if (!fetched_) fetched_ = activated_;
        info_.LastFetchStatus = LastFetchStatus::Success;
        return Finish(std::move(done), TaskStatus::Completed);
    }
    info_.LastFetchStatus = LastFetchStatus::Pending;
    // The time-out is capped at 24 hours, 86400000 ms, before the cast, so a huge setting cannot
    // overflow the int.
    auto request = engine::WebRequest::Get(
        address_,
        static_cast<int>(std::min<uint64_t>(settings_.FetchTimeoutInMilliseconds, uint64_t{24} * 3600 * 1000)));
    request.SetRequestHeader("Accept", "application/json");
    request.SetMaxBodyBytes(kAnswerLimits.maxBytes);
    if (!token_.empty()) request.SetRequestHeader("Authorization", "Bearer " + token_);
    std::weak_ptr<bool> alive = alive_;
    inflight_ = engine::WebRequests::Send(std::move(request),
                                          [this, alive, done = std::move(done)](const engine::WebResponse& response) {
                                              // Must come before any use of this, which is a raw
                                              // pointer and may be dangling by now.
                                              if (alive.expired()) return;
                                              // Cleared before OnResponse, so that a new fetch
                                              // started from within done can store its own handle
                                              // without losing it here.
                                              inflight_.reset();
                                              OnResponse(response, done);
                                          });
}

void HttpRemoteConfigClient::OnResponse(const engine::WebResponse& response, const FetchDone& done) {
    const Puzzle::DateTime now = Puzzle::DateClock::Now();
    if (response.responseCode == 429) {
        // Waits for the minimum fetch interval but at least 60 seconds: an interval of 0 blocks
        // for one minute, 3600000 ms for an hour.
        info_.ThrottledEndTime = AddMilliseconds(
            now, std::max<int64_t>(kMinThrottleMs, static_cast<int64_t>(settings_.MinimumFetchIntervalInMilliseconds)));
        Fail(FetchFailureReason::Throttled, "throttled by the server");
        if (done) done(TaskStatus::Faulted);
        return;
    }
    if (!response.ok()) {
        Fail(FetchFailureReason::Error,
             response.timedOut ? "timed out after " + std::to_string(settings_.FetchTimeoutInMilliseconds) + " ms"
                               : response.error);
        if (done) done(TaskStatus::Faulted);
        return;
    }
    Values values;
    if (!ParseValues(response.text, values)) {
        Fail(FetchFailureReason::Error, "the answer is not a JSON object");
        if (done) done(TaskStatus::Faulted);
        return;
    }
    // Only parked here: GetValue does not see these values until ActivateAsync runs. The state is
    // complete before done is called, so the callback can activate straight away.
    fetched_ = std::move(values);
    info_.LastFetchStatus = LastFetchStatus::Success;
    // Replaces an earlier Throttled reason, which would otherwise still be tested by the next
    // FetchAsync.
    info_.LastFetchFailureReason = FetchFailureReason::Invalid;
    info_.FetchTime = now;
    if (done) done(TaskStatus::Completed);
}

bool HttpRemoteConfigClient::ParseValues(const std::string& body, Values& out) {
    const auto parsed = engine::ParseJson(body, kAnswerLimits);
    if (!parsed) {
        engine::Debug::LogWarning(std::string(kTag) + "the answer " + parsed.error());
        return false;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) return false;
    for (const auto& [key, value] : json.items()) {
        // A null member is left out, so GetValue falls back to the default for that key. Numbers,
        // arrays and objects are stored as their JSON text, so 3 becomes "3".
        if (value.is_null()) continue;
        if (value.is_string()) out[key] = value.get<std::string>();
        else if (value.is_boolean()) out[key] = Consts::IRemoteConfig::BoolText(value.get<bool>());
        else out[key] = value.dump();
    }
    return true;
}

void HttpRemoteConfigClient::ActivateAsync(ActivateDone done) {
    bool changed = false;
    if (fetched_) {
        // Compared before the move empties the fetched table. With nothing fetched, changed stays
        // false and nothing is written.
        changed = *fetched_ != activated_;
        activated_ = std::move(*fetched_);
        fetched_.reset();
        Keep();
    }
    std::weak_ptr<bool> alive = alive_;
    KitMainThread::Post([alive, done = std::move(done), changed] {
        if (!alive.expired() && done) done(changed);
    });
}

// An activated value wins even when its text is empty. A key found in neither table gives a
// default-constructed ConfigValue.
ConfigValue HttpRemoteConfigClient::GetValue(std::string_view key) const {
    if (const auto it = activated_.find(key); it != activated_.end()) return {it->second, ValueSource::RemoteValue};
    for (const auto& [k, v] : defaults_)
        if (k == key) return {v, ValueSource::DefaultValue};
    return {};
}

int HttpRemoteConfigClient::AddOnConfigUpdateListener(UpdateListener listener) {
    // Ids only count up, so a removed listener's id is not handed out again by this client.
    const int id = nextListenerId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void HttpRemoteConfigClient::RemoveOnConfigUpdateListener(int id) { listeners_.erase(id); }

void HttpRemoteConfigClient::LoadKept() {
    if (!kept_->HasKey(kKeptValues)) return;
    Values values;
    if (!ParseValues(kept_->GetString(kKeptValues), values)) {
        engine::Debug::LogWarning(std::string(kTag) + "kept values are unreadable; starting without them");
        return;
    }
    activated_ = std::move(values);
    // The time is restored only once the values have been read. A time without values would make
    // FetchAsync treat an empty table as fresh and skip the request.
    if (const auto time = Puzzle::DateTime::Parse(kept_->GetString(kKeptFetchTime))) info_.FetchTime = *time;
}

// Each value is written as a JSON string, so LoadKept gets back the same text through ParseValues.
// The fetch time is saved with them so that freshness is still measured correctly after a restart.
void HttpRemoteConfigClient::Keep() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : activated_) json[k] = v;
    kept_->SetString(kKeptValues, json.dump());
    kept_->SetString(kKeptFetchTime, info_.FetchTime.ToString());
}

}  // namespace Zeo::MOD
