#pragma once
// The remote-configuration service as the kit uses it (ZeoRemoteConfig): defaults, a
// fetch with a time-out and a cache age, activation, typed reads of the current values,
// the status of the last fetch, and real-time update notices. Every completion is
// delivered on the main thread, in a later frame than the call.
// HttpRemoteConfigClient is the implementation; tests script their own.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/common/date_time.h"

namespace Zeo::MOD {

// How an asynchronous step ended.
enum class TaskStatus { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    ::Zeo::MOD::LastFetchStatus LastFetchStatus = ::Zeo::MOD::LastFetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    Puzzle::DateTime ThrottledEndTime;  // while throttled: when fetching may resume
    Puzzle::DateTime FetchTime;         // of the last successful fetch; MinValue when none
};

struct ConfigSettings {
    uint64_t FetchTimeoutInMilliseconds = 60000;
    uint64_t MinimumFetchIntervalInMilliseconds = uint64_t{12} * 3600 * 1000;
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// A key's current value: the activated remote text, else the registered default, else
// nothing (StaticValue: reads as false, 0, empty text).
struct ConfigValue {
    std::string text;
    ValueSource Source = ValueSource::StaticValue;

    const std::string& StringValue() const { return text; }
    // None when the text is not of the kind ("True"/"False" in any case; decimal
    // integers; decimal reals). A StaticValue reads as false / 0.
    std::optional<bool> BooleanValue() const;
    std::optional<int64_t> LongValue() const;
    std::optional<double> DoubleValue() const;
};

// A default as registered: boolean ("True"/"False"), integer or text.
struct ConfigDefault {
    ConfigDefault(bool value);
    ConfigDefault(int64_t value);
    ConfigDefault(int32_t value) : ConfigDefault(static_cast<int64_t>(value)) {}
    ConfigDefault(std::string value) : text(std::move(value)) {}
    ConfigDefault(const char* value) : text(value) {}
    std::string text;
};
using ConfigDefaultsTable = std::vector<std::pair<std::string, ConfigDefault>>;

// A real-time update notice: the keys changed on the server, or an error.
struct ConfigUpdateEventArgs {
    std::vector<std::string> UpdatedKeys;
    std::optional<std::string> Error;
};

class IRemoteConfigClient {
public:
    using Done = std::function<void()>;
    using FetchDone = std::function<void(TaskStatus)>;
    using ActivateDone = std::function<void(bool changed)>;
    using UpdateListener = std::function<void(const ConfigUpdateEventArgs&)>;

    virtual ~IRemoteConfigClient() = default;

    // Replaces the defaults table (in order; a later duplicate key is ignored).
    virtual void SetDefaultsAsync(ConfigDefaultsTable defaults, Done done) = 0;
    virtual void SetConfigSettings(const ConfigSettings& settings) = 0;
    // Fetches unless values fetched less than `cacheExpiration` ago are held.
    virtual void FetchAsync(std::chrono::milliseconds cacheExpiration, FetchDone done) = 0;
    // Makes the last fetched values current. `changed`: whether anything was activated.
    virtual void ActivateAsync(ActivateDone done) = 0;

    virtual ConfigValue GetValue(std::string_view key) const = 0;
    virtual ConfigInfo Info() const = 0;

    // Returns an id for RemoveOnConfigUpdateListener.
    virtual int AddOnConfigUpdateListener(UpdateListener listener) = 0;
    virtual void RemoveOnConfigUpdateListener(int id) = 0;
};

}  // namespace Zeo::MOD
