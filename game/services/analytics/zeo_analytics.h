#pragma once
// The service kit's event logger. Each event goes to the cloud analytics service (when
// ZeoMOD reports it initialized) and to ZeoTokenAttribution (only events with a token).
// Nothing is sent, logged or stored while `EnableAnalytics` is false. With `EnableDebug`
// every event is logged as
//   "[Analytics] " + event [+ " : " + description], at the debug level
// Lives on the kit object "ZeoMOD"; ZeoMOD's start-up sets the switches and the user's
// activity, the game reaches it through ZeoMOD (or Instance()). Main thread only.
//
// First-time markers (preference keys, value 1): level L: L + "start", L + "end" and L
// (first win); funnel checkpoint C: C; ad event name N: N.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "game/services/analytics/ad_event_data.h"
#include "game/services/analytics/analytic_event.h"
#include "game/services/analytics/analytics_parameter.h"
#include "game/services/analytics/i_analytics_cloud.h"
#include "game/services/analytics/user_activity.h"

namespace Zeo::MOD {

class EventLevelPlay;
class ZeoTokenAttribution;

class ZeoAnalytics final : public engine::ComponentOf<ZeoAnalytics> {
public:
    static constexpr const char* PROPERTY_CURRENT_DAY = "propertyCurrentDay";          // int, default -1
    static constexpr const char* PROPERTY_CURRENT_SESSION = "propertyCurrentSession";  // int, default -1
    static constexpr const char* PROPERTY_CURRENT_LEVEL = "propertyCurrentLevel";      // int, default -1
    static constexpr const char* PROPERTY_CURRENT_MODE = "propertyCurrentMode";        // text, default ""

    // A value of the any-typed table of LogObjectParamEvent.
    using ObjectValue = std::variant<std::string, bool, int32_t, int64_t, double>;
    using ObjectParamTable = std::vector<std::pair<std::string, ObjectValue>>;

    // Finds or adds the component on the kit object.
    static ZeoAnalytics& Instance();

    bool EnableAnalytics = false;     // from the mod settings `enableAnalytics`
    bool IsCloudInitialized = false;  // set by ZeoMOD when the cloud service is up
    bool EnableDebug = false;
    std::array<int32_t, 6> campaignValidArray = {1, 3, 8, 10, 15, 20};
    std::array<int32_t, 7> campaignDayValid = {1, 2, 3, 4, 5, 6, 7};
    std::array<int32_t, 5> campaignSessionValid = {1, 2, 3, 4, 5};
    // Game time the base of "loading_time" (ZeoMOD sets its TimeStart; default: when this
    // component woke).
    float TimeStart = 0;
    // Whether the internet is usable (the kit's connectivity check). Unset: the device's
    // network reachability.
    std::function<bool()> InternetStatus;

    void SetUserActivity(const UserActivity& activity) { _userActivity = activity; }
    const UserActivity& userActivity() const { return _userActivity; }

    // The embedded service (LocalAnalyticsCloud) unless another is set.
    void SetCloudService(std::shared_ptr<IAnalyticsCloud> cloud) { _cloud = std::move(cloud); }

    // --- Generic events ------------------------------------------------------------------
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    void LogEvent(std::string_view eventName, std::string_view paramName, int32_t paramValue);
    void LogEvent(std::string_view eventName, std::string_view paramName, int64_t paramValue);
    void LogEvent(std::string_view eventName, std::string_view paramName, double paramValue);
    // One text parameter per entry, in order.
    void LogEvent(std::string_view eventName, const ParamTable& dicParams);
    // Attribution only: one partner parameter per entry (bool as "True"/"False").
    void LogObjectParamEvent(std::string_view eventName, const ObjectParamTable& paramObj);

    // --- Named events --------------------------------------------------------------------
    void TutorialBegin();
    void TutorialComplete();
    void RateShow(std::string_view position);
    void RateNotNow();
    void RateSubmit(int64_t star);
    void SpendVirtualCurrency(int64_t value, std::string_view currencyName, std::string_view itemName);
    void EarnVirtualCurrency(int64_t value, std::string_view currencyName, std::string_view source);
    void LoadingStart();
    void LoadingEnd();  // "loading_time" = game time since TimeStart
    void FunnelUser(std::string_view checkpoint);
    void AdVideoRewarded(std::string_view position, std::string_view rewardType);

    // --- Start of a session (ZeoMOD, once per session) -----------------------------------
    void CampaignFirstOpen();
    void CampaignDay();      // only when the active day changed and is in campaignDayValid
    void CampaignSession();  // only when the session is in campaignSessionValid
    void GeneralUserActive();
    void SetPropertyUserActive();
    // All of the above in order, the first only on the first open.
    void LogStartOfSession();

    // --- Ads -----------------------------------------------------------------------------
    // "<key>_<AdAction>" with the nine ad parameters; fills `AdFirst` and `InternetStatus`.
    void ADSEvent(AdEventKey adEventKey, ZeoMobileAds::AdEventData& adEventData);
    // Cloud only. `network` is the ad network id (see AdRevenueNetwork); `value` is in
    // `currencyCode`.
    void LogAdImpression(int32_t network, std::string_view adType, std::string_view mediation, std::string_view adUnit,
                         double value, double microValue, std::string_view currencyCode);

    // --- Levels (called by EventLevelPlay) -----------------------------------------------
    void LevelStartEvent(EventLevelPlay& eventLevelPlay);
    void LevelEndEvent(EventLevelPlay& eventLevelPlay);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Cloud (when initialized) then attribution, then the debug lines. `partner` of none
    // sends the cloud parameters as text.
    void Send(std::string_view eventName, const AnalyticsParameters& cloudParams, const ParamTable* partner,
              std::string_view description);
    // True when `key` was not yet 1 (it is then set to 1).
    static bool MarkFirstTime(const std::string& key);
    bool InternetReachable() const;
    void SetProperty(Property property, const std::string& value);
    void DebugLine(std::string_view eventName, std::string_view description) const;
    IAnalyticsCloud& cloud();
    ZeoTokenAttribution* attribution() const;

    UserActivity _userActivity;
    std::shared_ptr<IAnalyticsCloud> _cloud;
};

}  // namespace Zeo::MOD
