/*
 * Isolates a test from the process's settings, then lets it drive the kit one frame at a time. The
 * constructor prepares files and overrides but no engine, so a test changes the settings first,
 * calls StartEngine, installs its scripted services and then starts the kit. The scripted services
 * post their answers to KitMainThread, so outcomes appear while RunFrames or PumpUntil runs. The
 * recorders are replaced at each StartEngine, whereas the data folder stays, which is how a test
 * plays a later run of the same install.
 */
#pragma once
// A run of the kit's start-up: its own content root with the two kit settings assets, a
// data folder shared by the runs of one test, an injected calendar clock, a reachable
// network, recording analytics and attribution clients, and scripted outside services.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/network_reachability.h"
#include "engine/net/web_requests.h"
#include "game/common/date_clock.h"
#include "game/services/analytics/i_analytics_cloud.h"
#include "game/services/analytics/i_attribution_client.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/analytics/zeo_token_attribution.h"
#include "game/services/startup/i_cloud_services.h"
#include "game/services/startup/i_consent_information.h"
#include "game/services/startup/i_device_platform.h"
#include "game/services/startup/i_push_messaging.h"
#include "game/services/startup/kit_main_thread.h"
#include "game/services/startup/kit_services.h"
#include "game/services/startup/zeo_mod.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_dir.h"

namespace startup_test {

using namespace Zeo::MOD;
using Puzzle::DateTime;

// The events keep their order and repeats, but parameters holds just the latest set for each name.
// Both calls return true, so the kit sees each of them as accepted.
struct RecordingCloud final : IAnalyticsCloud {
    std::vector<std::string> events;
    std::map<std::string, AnalyticsParameters> parameters;
    std::vector<std::pair<std::string, std::string>> properties;
    bool LogEvent(std::string_view name, const AnalyticsParameters& p) override {
        events.emplace_back(name);
        parameters[std::string(name)] = p;
        return true;
    }
    bool SetUserProperty(std::string_view name, std::string_view value) override {
        properties.emplace_back(name, value);
        return true;
    }
};

// Keeps the event names and drops tokens, parameters and revenue reports, so tests can check what
// was tracked but not with which token.
struct RecordingAttribution final : IAttributionClient {
    std::vector<std::string> events;
    void TrackEvent(std::string_view, std::string_view eventName, const ParamTable&) override {
        events.emplace_back(eventName);
    }
    void TrackAdRevenue(const AdRevenueReport&) override {}
};

struct ScriptedCloud final : ICloudServices {
    DependencyStatus status = DependencyStatus::Available;
    // When false, the callback is dropped and the check stays open for good, unlike a bad status,
    // which is an answer.
    bool answers = true;
    std::string Name() const override { return "Scripted Cloud"; }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        // The status is read when the posted call runs and not when the check starts, so a test
        // may still change it in between.
        if (answers) KitMainThread::Post([this, done = std::move(done)] { done(status); });
    }
};

struct ScriptedPush final : IPushMessaging {
    std::map<int, TokenReceived> tokens;
    std::map<int, MessageReceived> messages;
    // Tokens and messages draw from one counter, so an id belongs to one of the two maps. If the
    // token listener gets 1, a message listener added next gets 2.
    int next = 1;
    int AddTokenReceived(TokenReceived l) override {
        tokens[next] = std::move(l);
        // Returns the id just used and moves the counter on for the next listener.
        return next++;
    }
    int AddMessageReceived(MessageReceived l) override {
        messages[next] = std::move(l);
        return next++;
    }
    // The id does not say which kind it is, so both maps are tried; erasing a missing key does
    // nothing.
    void Remove(int id) override {
        tokens.erase(id);
        messages.erase(id);
    }
};

struct ScriptedDevice final : IDevicePlatform {
    bool android = true;
    // Level 33 is Android 13, the first version on which notifications need a permission granted
    // at run time.
    int sdk = 33;
    bool grant = true;
    std::string id = "android-id-1234";
    std::vector<std::string> requested;
    bool IsAndroid() const override { return android; }
    int AndroidSdkLevel() const override { return sdk; }
    void RequestPermission(std::string_view permission, std::function<void()> granted,
                           std::function<void()> denied) override {
        requested.emplace_back(permission);
        // One of the two callbacks is posted, never both. The request is noted at once, but the
        // answer arrives in a later step, as it would from a system dialog.
        KitMainThread::Post(grant ? std::move(granted) : std::move(denied));
    }
    std::string DeviceId() const override { return id; }
};

class StartupFixture : public ::testing::Test {
protected:
    // shippedRoot is read before the body replaces the root, so the destructor can put the
    // original back.
    StartupFixture() : shippedRoot(engine::Resources::Root()) {
        // Values left in the shell that runs the tests would otherwise override the settings files
        // written below.
        for (const char* env : {"KESTREL_REMOTE_CONFIG_URL", "KESTREL_REMOTE_CONFIG_TOKEN", "KESTREL_ANALYTICS_URL",
                                "KESTREL_CONNECTIVITY_CHECK_URLS"})
            unsetenv(env);
        engine::Debug::SetStderrEnabled(false);
        engine::Resources::SetRoot(content.path());
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The list is empty, so a test has no internet domain to contact.
        WriteCommonSettings(R"({"DomainsCheckInternet": []})");
        WriteModSettings(ModSettingsJson());
        now = *DateTime::FromParts(2024, 3, 1, 10, 0, 0, 0, DateTime::Kind::Local, 60);
    }
    ~StartupFixture() override {
        // The engine goes first, while its content root and network override are still in place.
        // Both belong to the process and would leak into the next test if they were not restored.
        eng.reset();
        engine::Resources::SetRoot(shippedRoot);
        engine::Reachability::SetOverride(std::nullopt);
        for (const char* env : {"KESTREL_REMOTE_CONFIG_URL", "KESTREL_REMOTE_CONFIG_TOKEN"}) unsetenv(env);
        engine::Debug::SetStderrEnabled(true);
    }

    // The settings every test starts from; `patch` members replace the defaults here.
    static std::string ModSettingsJson(const nlohmann::json& patch = nlohmann::json::object()) {
        nlohmann::json s = {
            {"debugMode", true},
            {"enableCloudServices", true},
            {"enableRemoteConfig", true},
            {"enableAnalytics", true},
            {"enablePushMessaging", true},
            {"enableTokenAttribution", true},
            {"notificationPermissionsAndroid", true},
            {"CustomRemoteConfigs", {{{"key", "video_free_unit"}, {"value", "True"}}}},
            {"CustomTokenEvents",
             {{{"eventName", "campaign_first_open"}, {"androidToken", "t1"}},
              {{"eventName", "campaign_session_1"}, {"androidToken", "t2"}},
              {{"eventName", "campaign_session_2"}, {"androidToken", "t3"}},
              {{"eventName", "general_user_active"}, {"androidToken", "t4"}}}},
        };
        // A merge patch changes or adds single members, a null removes one, and an array is
        // replaced as a whole. Patching debugMode leaves the rest alone, but a patch with its own
        // CustomRemoteConfigs loses video_free_unit.
        s.merge_patch(patch);
        return s.dump();
    }
    // Overwrites the asset, so it has to be called before the kit loads its settings.
    void WriteModSettings(const std::string& json) { kestrel::test::WriteFile(content / "ModSettingsData.json", json); }
    void WriteCommonSettings(const std::string& json) {
        kestrel::test::WriteFile(content / "CommonSettingsData.json", json);
    }

    // A new run on the same data folder, with recording analytics clients.
    void StartEngine() {
        // The previous engine is closed before the next one opens the same data folder, so two
        // runs do not overlap on it.
        eng.reset();
        eng.emplace(engine::EngineOptions{5, data.str()});
        // The clock reads the member on each call, so assigning to now moves the calendar of a
        // running engine.
        eng->Service<Puzzle::DateClock>().now = [this] { return now; };
        cloud = std::make_shared<RecordingCloud>();
        attribution = std::make_shared<RecordingAttribution>();
        // The clients are in place before the kit is initialized, so the events of the start
        // itself are recorded.
        ZeoAnalytics::Instance().SetCloudService(cloud);
        ZeoTokenAttribution::Instance().SetClient(attribution);
    }
    void RunFrames(int frames) {
        auto& requests = eng->Service<engine::WebRequests>();
        for (int i = 0; i < frames; ++i) {
            // Frames pass much faster than a reply arrives, so a frame with a request open first
            // waits up to 50 ms of real time for it. Without this, PumpUntil could use up its
            // frames before the server has answered.
            if (requests.pendingCount() > 0) requests.WaitForCompletion(std::chrono::milliseconds(50));
            eng->RunFrames(1);
        }
    }
    bool PumpUntil(const std::function<bool()>& done, int frameCap = 600) {
        // The condition is tested before each frame, so one that already holds costs none. With a
        // request open throughout, the cap of 600 frames allows about 600 x 50 ms = 30 seconds of
        // waiting.
        for (int i = 0; i < frameCap && !done(); ++i) RunFrames(1);
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }

    std::filesystem::path shippedRoot;
    kestrel::test::TempDir content;
    // Lives as long as the fixture, so preferences stored in one run are found by the next
    // StartEngine.
    kestrel::test::TempDir data;
    kestrel::test::LogLines log;
    DateTime now;
    // Empty until StartEngine, so nothing may use it before that call. It is declared after the
    // two folders and is therefore destroyed before them.
    std::optional<engine::Engine> eng;
    std::shared_ptr<RecordingCloud> cloud;
    std::shared_ptr<RecordingAttribution> attribution;
};

}  // namespace startup_test
