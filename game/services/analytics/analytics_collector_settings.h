#pragma once
// Where and how the analytics outbox uploads: the settings asset "AnalyticsSettingsData"
// (content/AnalyticsSettingsData.json), then the environment variable
// KESTREL_ANALYTICS_URL, which replaces the collector address when it is set (an empty
// value switches the collector off). No address: events stay in the local files only.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zeo::MOD {

struct AnalyticsCollectorSettings {
    static constexpr const char* RESOURCE_PATH = "AnalyticsSettingsData";
    static constexpr const char* ENV_URL = "KESTREL_ANALYTICS_URL";

    std::string collectorUrl;         // http:// or https://; anything else is ignored
    size_t batchSize = 50;            // lines per POST at most
    double flushIntervalSeconds = 5;  // longest wait before a smaller batch goes
    double retrySeconds = 5;          // first wait after a failed POST, doubled each time
    double maxRetrySeconds = 300;
    int requestTimeoutMs = 10000;
    uint64_t maxFileBytes = 8u << 20;  // a local file above this starts anew

    // The asset (defaults where it or a key is missing), then the environment.
    static AnalyticsCollectorSettings Load();
    static AnalyticsCollectorSettings FromJson(const nlohmann::json& json);

    // True when `collectorUrl` is a usable address.
    bool collectorEnabled() const;
};

}  // namespace Zeo::MOD
