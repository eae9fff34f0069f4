/*
 * Reads the collector's settings from a JSON resource and falls back to a default for each value
 * that is absent or of the wrong type. Load starts from the defaults, takes FromJson's result if
 * the resource exists and loads, and applies the environment variable last, so the variable wins.
 * An address with an unsupported start is kept and only warned about, so code that sends must ask
 * collectorEnabled rather than test for an empty address.
 */
#include "game/services/analytics/analytics_collector_settings.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace Zeo::MOD {
namespace {

// A missing or null key gives the fallback silently; a wrong type gives it with a warning. Number
// types convert into each other without one, so 2.7 read as int gives 2.
template <class T>
T Read(const nlohmann::json& json, const char* key, T fallback) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Debug::LogWarning(std::string("[Analytics] setting ") + key + " has the wrong type; default kept");
        return fallback;
    }
}

// Starting rfind at position 0 lets it match only at the very beginning, so the rest of the text
// is not searched.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

AnalyticsCollectorSettings AnalyticsCollectorSettings::FromJson(const nlohmann::json& json) {
    AnalyticsCollectorSettings s;
    if (!json.is_object()) return s;
    s.collectorUrl = Read<std::string>(json, "collectorUrl", s.collectorUrl);
    // Zero would mean a batch that holds nothing, so the smallest size is 1.
    s.batchSize = std::max<size_t>(1, Read<size_t>(json, "batchSize", s.batchSize));
    s.flushIntervalSeconds = std::max(0.0, Read<double>(json, "flushIntervalSeconds", s.flushIntervalSeconds));
    s.retrySeconds = std::max(0.0, Read<double>(json, "retrySeconds", s.retrySeconds));
    // The floor is the retrySeconds clamped just above, so this line must follow it: a retry of 60
    // with a maximum of 30 gives a maximum of 60.
    s.maxRetrySeconds = std::max(s.retrySeconds, Read<double>(json, "maxRetrySeconds", s.maxRetrySeconds));
    s.requestTimeoutMs = std::max(1, Read<int>(json, "requestTimeoutMs", s.requestTimeoutMs));
    s.maxFileBytes = std::max<uint64_t>(4096, Read<uint64_t>(json, "maxFileBytes", s.maxFileBytes));
    return s;
}

AnalyticsCollectorSettings AnalyticsCollectorSettings::Load() {
    AnalyticsCollectorSettings s;
    if (engine::Resources::Exists(RESOURCE_PATH)) {
        if (auto json = engine::Resources::Load(RESOURCE_PATH)) s = FromJson(*json);
    }
    // A variable that is set but empty also replaces the address, which turns the collector off.
    if (const char* env = std::getenv(ENV_URL)) s.collectorUrl = env;
    if (!s.collectorUrl.empty() && !s.collectorEnabled())
        engine::Debug::LogWarning("[Analytics] collector address ignored: it must start with http:// or https://");
    return s;
}

bool AnalyticsCollectorSettings::collectorEnabled() const {
    return StartsWith(collectorUrl, "http://") || StartsWith(collectorUrl, "https://");
}

}  // namespace Zeo::MOD
