#pragma once
// The remote-configuration client: an HTTP GET of a JSON object of key -> value text
// from the configured address. Text values are taken as they are, booleans as
// "True"/"False", numbers, objects and arrays as their JSON text; nulls are skipped.
//
// Values become current only through ActivateAsync; the activated values are kept in
// "remote_config.json" in the data folder and are current again at the next start,
// before any fetch (none kept without a data folder). A key without an activated value
// reads as its registered default.
//
// No address: every fetch fails (the game goes on with defaults and kept values). An
// answer with status 429 throttles fetches for max(60 s, the minimum fetch interval).
// The address is logged without its user, query or fragment; the token (sent as
// "Authorization: Bearer ...") is never logged.
#include <map>
#include <memory>
#include <string>

#include "engine/net/web_request_operation.h"
#include "engine/store/pref_store.h"
#include "game/services/remote_config/i_remote_config_client.h"

namespace Zeo::MOD {

class HttpRemoteConfigClient final : public IRemoteConfigClient {
public:
    static constexpr const char* CACHE_FILE = "remote_config.json";

    // Reads the kept values from the running engine's data folder.
    explicit HttpRemoteConfigClient(std::string address, std::string token = {});
    ~HttpRemoteConfigClient() override;
    HttpRemoteConfigClient(const HttpRemoteConfigClient&) = delete;
    HttpRemoteConfigClient& operator=(const HttpRemoteConfigClient&) = delete;

    void SetDefaultsAsync(ConfigDefaultsTable defaults, Done done) override;
    void SetConfigSettings(const ConfigSettings& settings) override { settings_ = settings; }
    void FetchAsync(std::chrono::milliseconds cacheExpiration, FetchDone done) override;
    void ActivateAsync(ActivateDone done) override;
    ConfigValue GetValue(std::string_view key) const override;
    ConfigInfo Info() const override { return info_; }
    // There is no real-time channel: listeners are kept and never called.
    int AddOnConfigUpdateListener(UpdateListener listener) override;
    void RemoveOnConfigUpdateListener(int id) override;

    const std::string& address() const { return address_; }
    const ConfigSettings& settings() const { return settings_; }
    size_t updateListenerCount() const { return listeners_.size(); }

private:
    using Values = std::map<std::string, std::string, std::less<>>;
    void Finish(FetchDone done, TaskStatus status);
    void OnResponse(const engine::WebResponse& response, const FetchDone& done);
    void Fail(FetchFailureReason reason, std::string_view why);
    static bool ParseValues(const std::string& body, Values& out);
    void LoadKept();
    void Keep();

    std::string address_;
    std::string token_;
    ConfigSettings settings_;
    std::vector<std::pair<std::string, std::string>> defaults_;
    Values activated_;
    std::optional<Values> fetched_;  // waiting for activation
    ConfigInfo info_;
    std::unique_ptr<engine::PrefStore> kept_;
    std::shared_ptr<engine::WebRequestOperation> inflight_;
    std::map<int, UpdateListener> listeners_;
    int nextListenerId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool warnedNoAddress_ = false;
};

}  // namespace Zeo::MOD
