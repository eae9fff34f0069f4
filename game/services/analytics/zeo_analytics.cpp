// Sections: Generic events, Named events, Start of a session, Ads, Levels.
#include "game/services/analytics/zeo_analytics.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/network_reachability.h"
#include "engine/store/pref_store.h"
#include "game/services/analytics/ad_revenue_network.h"
#include "game/services/analytics/analytics_outbox.h"
#include "game/services/analytics/event_level_play.h"
#include "game/services/analytics/local_analytics_cloud.h"
#include "game/services/analytics/zeo_kit_object.h"
#include "game/services/analytics/zeo_token_attribution.h"

namespace Zeo::MOD {
namespace {

// The trailing space is part of the tag, because the format strings below put the event name
// directly after it.
constexpr const char* kTag = "[Analytics] ";

using P = AnalyticsParameter;

// N is deduced, so the seven-entry day list and the five-entry session list share this search.
template <size_t N>
bool Contains(const std::array<int32_t, N>& values, int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The two spellings are not interchangeable: level events send "True"/"False", while funnel and ad
// events send "TRUE"/"FALSE". The text is the parameter's value, so swapping them changes the
// recorded data.
const char* LevelFlag(bool value) { return value ? "True" : "False"; }
const char* UpperFlag(bool value) { return value ? "TRUE" : "FALSE"; }

// Each alternative of the variant picks its branch at compile time, which is needed because
// std::to_string does not accept a std::string. The bool test has to stay ahead of the fallback,
// which would turn true into "1". Both integer types reach the fallback, so 42 becomes "42".
std::string ObjectText(const ZeoAnalytics::ObjectValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>) return RealText(v);
            else return std::to_string(v);
        },
        value);
}

}  // namespace

ZeoAnalytics& ZeoAnalytics::Instance() { return ZeoKitObject::Component<ZeoAnalytics>(); }

void ZeoAnalytics::Awake() { TimeStart = engine::Time::time(); }

void ZeoAnalytics::OnApplicationPause(bool paused) {
    // Only the change to paused asks for an upload; resuming does nothing. When no outbox is
    // registered the request is skipped.
    if (!paused) return;
    if (auto* outbox = engine::Engine::Current().FindService<AnalyticsOutbox>()) outbox->FlushSoon();
}

// Quitting takes the same path as a pause, so pending lines get the same flush request.
void ZeoAnalytics::OnApplicationQuit() { OnApplicationPause(true); }

// The default service is made on first use, so one given to SetCloudService earlier prevents its
// creation. A service set later replaces it, and setting null makes the next call create a fresh
// default.
IAnalyticsCloud& ZeoAnalytics::cloud() {
    if (!_cloud) _cloud = std::make_shared<LocalAnalyticsCloud>();
    return *_cloud;
}

// A component on this object wins over one found on the kit object. The result can be null, so
// callers test it before use.
ZeoTokenAttribution* ZeoAnalytics::attribution() const {
    if (auto* own = GetComponent<ZeoTokenAttribution>()) return own;
    return ZeoKitObject::Find<ZeoTokenAttribution>();
}

// Tests and marks in one step, so call it once per occurrence: a second call with the same key
// returns false. Any stored value other than 1 counts as unmarked. Callers check EnableAnalytics
// first, otherwise an event that is never sent would use up its first time.
bool ZeoAnalytics::MarkFirstTime(const std::string& key) {
    if (engine::PlayerPrefs::GetInt(key, 0) == 1) return false;
    engine::PlayerPrefs::SetInt(key, 1);
    return true;
}

// A set InternetStatus replaces the device check completely; the two results are not combined.
// Without it, every state other than NotReachable counts as online.
bool ZeoAnalytics::InternetReachable() const {
    if (InternetStatus) return InternetStatus();
    return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable;
}

// An empty description also drops the " : " separator, so the line ends with the event name.
void ZeoAnalytics::DebugLine(std::string_view eventName, std::string_view description) const {
    if (description.empty()) engine::Debug::LogDebug(fmt::format("{}{}", kTag, eventName));
    else engine::Debug::LogDebug(fmt::format("{}{} : {}", kTag, eventName, description));
}

// Does not look at EnableAnalytics itself, so every caller must do that first. `partner` is a
// borrowed pointer that only has to live until this call returns.
void ZeoAnalytics::Send(std::string_view eventName, const AnalyticsParameters& cloudParams, const ParamTable* partner,
                        std::string_view description) {
    bool cloudSent = false;
    if (IsCloudInitialized) {
        // A throwing service is treated like one that refused the event, so attribution below
        // still gets it.
        try {
            cloudSent = cloud().LogEvent(eventName, cloudParams);
        } catch (const std::exception&) {
            cloudSent = false;
        }
    }
    // Attribution does not depend on IsCloudInitialized or on the cloud's answer.
    if (ZeoTokenAttribution* tokens = attribution()) {
        if (partner) {
            tokens->LogEvent(eventName, *partner);
        } else {
            // Without a partner table, attribution gets the cloud parameters in the same order,
            // each turned into text by ValueText.
            ParamTable asText;
            asText.reserve(cloudParams.size());
            for (const auto& p : cloudParams) asText.emplace_back(p.name, p.ValueText());
            tokens->LogEvent(eventName, asText);
        }
    }
    // From here on there is only logging. A cloud service that is not initialized causes no
    // warning, because it was never asked.
    if (!EnableDebug) return;
    DebugLine(eventName, description);
    // The event line above says it was logged; only a refusal is worth a line of its own.
    if (IsCloudInitialized && !cloudSent)
        engine::Debug::LogWarning(fmt::format("{}Cloud analytics: {} not logged", kTag, eventName));
}

// --- Generic events -------------------------------------------------------------------

void ZeoAnalytics::LogEvent(std::string_view eventName) {
    if (!EnableAnalytics) return;
    // With both the parameters and the description empty, the debug line shows the event name
    // alone.
    Send(eventName, {}, nullptr, {});
}

void ZeoAnalytics::LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue) {
    if (!EnableAnalytics) return;
    // The description puts the parameter into the debug line: event "shop" with "item" and "sword"
    // logs "[Analytics] shop : item : sword".
    Send(eventName, {P::Text(std::string(paramName), std::string(paramValue))}, nullptr,
         fmt::format("{} : {}", paramName, paramValue));
}

// Without this overload a plain int argument would be ambiguous, since it converts equally well to
// int64_t and to double. Widening loses nothing.
void ZeoAnalytics::LogEvent(std::string_view eventName, std::string_view paramName, int32_t paramValue) {
    LogEvent(eventName, paramName, static_cast<int64_t>(paramValue));
}

void ZeoAnalytics::LogEvent(std::string_view eventName, std::string_view paramName, int64_t paramValue) {
    if (!EnableAnalytics) return;
    Send(eventName, {P::Long(std::string(paramName), paramValue)}, nullptr,
         fmt::format("{} : {}", paramName, paramValue));
}

void ZeoAnalytics::LogEvent(std::string_view eventName, std::string_view paramName, double paramValue) {
    if (!EnableAnalytics) return;
    // RealText only shapes the number for the debug line here; the parameter is built from the
    // double itself.
    Send(eventName, {P::Real(std::string(paramName), paramValue)}, nullptr,
         fmt::format("{} : {}", paramName, RealText(paramValue)));
}

void ZeoAnalytics::LogEvent(std::string_view eventName, const ParamTable& dicParams) {
    if (!EnableAnalytics) return;
    AnalyticsParameters params;
    params.reserve(dicParams.size());
    for (const auto& [name, value] : dicParams) params.push_back(P::Text(name, value));
    // The caller's table is passed on as the partner table, so attribution gets it directly
    // instead of a copy rebuilt from `params`. The description is the event name, so the values do
    // not show in the debug line.
    Send(eventName, params, &dicParams, eventName);
}

// Goes around Send because the cloud service gets nothing from this event. The debug line is
// written even when there is no attribution component to receive it.
void ZeoAnalytics::LogObjectParamEvent(std::string_view eventName, const ObjectParamTable& paramObj) {
    if (!EnableAnalytics) return;
    ParamTable partner;
    partner.reserve(paramObj.size());
    for (const auto& [name, value] : paramObj) partner.emplace_back(name, ObjectText(value));
    if (ZeoTokenAttribution* tokens = attribution()) tokens->LogEvent(eventName, partner);
    if (EnableDebug) DebugLine(eventName, eventName);
}

// --- Named events ---------------------------------------------------------------------

void ZeoAnalytics::TutorialBegin() {
    // The named events pass their own name as the description, so the debug line shows it twice,
    // unlike LogEvent with a name only.
    if (EnableAnalytics) Send(ANALYTIC_EVENT::TUTORIAL_BEGIN, {}, nullptr, ANALYTIC_EVENT::TUTORIAL_BEGIN);
}

void ZeoAnalytics::TutorialComplete() {
    if (EnableAnalytics) Send(ANALYTIC_EVENT::TUTORIAL_COMPLETE, {}, nullptr, ANALYTIC_EVENT::TUTORIAL_COMPLETE);
}

void ZeoAnalytics::RateShow(std::string_view position) {
    if (!EnableAnalytics) return;
    Send(ANALYTIC_EVENT::RATE_SHOW, {P::Text("rate_position", std::string(position))}, nullptr,
         ANALYTIC_EVENT::RATE_SHOW);
}

void ZeoAnalytics::RateNotNow() {
    if (EnableAnalytics) Send(ANALYTIC_EVENT::RATE_NOTNOW, {}, nullptr, ANALYTIC_EVENT::RATE_NOTNOW);
}

// The star count is sent as given; no range is enforced here.
void ZeoAnalytics::RateSubmit(int64_t star) {
    if (!EnableAnalytics) return;
    Send(ANALYTIC_EVENT::RATE_SUBMIT, {P::Long("rate_star", star)}, nullptr, ANALYTIC_EVENT::RATE_SUBMIT);
}

// "day" and "session" are read from _userActivity during the call, so they are 0 until
// SetUserActivity has run. `value` goes out unchanged, sign included.
void ZeoAnalytics::SpendVirtualCurrency(int64_t value, std::string_view currencyName, std::string_view itemName) {
    if (!EnableAnalytics) return;
    Send(ANALYTIC_EVENT::SPEND_VIRTUAL_CURRENCY,
         {P::Long("day", _userActivity.UserActiveDay), P::Long("session", _userActivity.UserActiveSession),
          P::Long("value", value), P::Text("virtual_currency_name", std::string(currencyName)),
          P::Text("item_name", std::string(itemName))},
         nullptr, ANALYTIC_EVENT::SPEND_VIRTUAL_CURRENCY);
}

// Has the same parameters as SpendVirtualCurrency, except that the last one is "source" in place
// of "item_name".
void ZeoAnalytics::EarnVirtualCurrency(int64_t value, std::string_view currencyName, std::string_view source) {
    if (!EnableAnalytics) return;
    Send(ANALYTIC_EVENT::EARN_VIRTUAL_CURRENCY,
         {P::Long("day", _userActivity.UserActiveDay), P::Long("session", _userActivity.UserActiveSession),
          P::Long("value", value), P::Text("virtual_currency_name", std::string(currencyName)),
          P::Text("source", std::string(source))},
         nullptr, ANALYTIC_EVENT::EARN_VIRTUAL_CURRENCY);
}

void ZeoAnalytics::LoadingStart() {
    if (EnableAnalytics) Send(ANALYTIC_EVENT::LOADING_START, {}, nullptr, ANALYTIC_EVENT::LOADING_START);
}

void ZeoAnalytics::LoadingEnd() {
    if (!EnableAnalytics) return;
    // With TimeStart at 2.0 and the game time at 7.5 this sends 5.5. TimeStart is left as it is,
    // so a second call measures from the same base.
    const double loadingTime = static_cast<double>(engine::Time::time() - TimeStart);
    Send(ANALYTIC_EVENT::LOADING_END, {P::Real("loading_time", loadingTime)}, nullptr, ANALYTIC_EVENT::LOADING_END);
}

void ZeoAnalytics::FunnelUser(std::string_view checkpoint) {
    if (!EnableAnalytics) return;
    // The marker is set before the event is sent and is not taken back if the cloud refuses the
    // event.
    const bool first = MarkFirstTime(std::string(checkpoint));
    Send(ToString(LevelPlayEvent::funnel_user),
         {P::Text(ToString(LevelPlayEvent::checkpoint), std::string(checkpoint)),
          P::Text(ToString(LevelPlayEvent::is_first_time), UpperFlag(first))},
         nullptr, ToString(LevelPlayEvent::funnel_user));
}

void ZeoAnalytics::AdVideoRewarded(std::string_view position, std::string_view rewardType) {
    if (!EnableAnalytics) return;
    Send(ANALYTIC_EVENT::AD_VIDEO_REWARD,
         {P::Text("ad_video_position", std::string(position)), P::Text("ad_video_rewardType", std::string(rewardType))},
         nullptr, ANALYTIC_EVENT::AD_VIDEO_REWARD);
}

// --- Start of a session ---------------------------------------------------------------

void ZeoAnalytics::CampaignFirstOpen() {
    // Does not test IsUserFirstOpen itself; LogStartOfSession does that before calling.
    if (EnableAnalytics) Send(ANALYTIC_EVENT::CAMPAIGN_FIRST_OPEN, {}, nullptr, ANALYTIC_EVENT::CAMPAIGN_FIRST_OPEN);
}

void ZeoAnalytics::CampaignDay() {
    // Both conditions are needed. With the default list, the session that starts active day 3
    // sends the event with the suffix 3, and later sessions of that day send nothing because
    // IsUserActiveDayChange is false. Day 0 and day 8 are not in the list, so they send nothing
    // either.
    if (!EnableAnalytics || !_userActivity.IsUserActiveDayChange) return;
    if (!Contains(campaignDayValid, _userActivity.UserActiveDay)) return;
    const std::string name = ANALYTIC_EVENT::CAMPAIGN_DAY + std::to_string(_userActivity.UserActiveDay);
    Send(name, {}, nullptr, name);
}

void ZeoAnalytics::CampaignSession() {
    // No day-change test is needed here, since the session number itself moves on. With the
    // default list, sessions 1 to 5 each send an event with their number as suffix, and session 6
    // sends none.
    if (!EnableAnalytics || !Contains(campaignSessionValid, _userActivity.UserActiveSession)) return;
    const std::string name = ANALYTIC_EVENT::CAMPAIGN_SESSION + std::to_string(_userActivity.UserActiveSession);
    Send(name, {}, nullptr, name);
}

// Has no list of accepted values, so it goes out at every start of a session while analytics is
// enabled, including those for which the campaign events stay silent.
void ZeoAnalytics::GeneralUserActive() {
    if (!EnableAnalytics) return;
    Send(ANALYTIC_EVENT::GENERAL_USER_ACTIVE,
         {P::Long("day", _userActivity.UserActiveDay), P::Long("session", _userActivity.UserActiveSession)}, nullptr,
         ANALYTIC_EVENT::GENERAL_USER_ACTIVE);
}

// Properties go to the cloud service only. EnableAnalytics is left to the caller, and a refusal or
// an exception passes without a warning, in contrast to Send; the debug line appears only after
// success.
void ZeoAnalytics::SetProperty(Property property, const std::string& value) {
    if (!IsCloudInitialized) return;
    bool sent = false;
    try {
        sent = cloud().SetUserProperty(ToString(property), value);
    } catch (const std::exception&) {
    }
    if (EnableDebug && sent) DebugLine(ToString(property), value);
}

// The preferences hold the highest day and session handled so far, so each number is handed to
// SetProperty once. On fresh preferences day 0 beats the default -1 and gives "day_0"; a second
// session that day compares 0 with 0 and skips it; the next active day gives "day_1". A counter
// that goes backwards sends nothing.
void ZeoAnalytics::SetPropertyUserActive() {
    if (!EnableAnalytics) return;
    const int32_t session = _userActivity.UserActiveSession;
    const int32_t day = _userActivity.UserActiveDay;
    // This depends on the session number alone and has no stored marker, so a second call during
    // session 1 sends it again.
    if (session == 1) SetProperty(Property::up_level, "level_1");
    if (day > engine::PlayerPrefs::GetInt(PROPERTY_CURRENT_DAY, -1)) {
        SetProperty(Property::day_count, "day_" + std::to_string(day));
        engine::PlayerPrefs::SetInt(PROPERTY_CURRENT_DAY, day);
    }
    if (session > engine::PlayerPrefs::GetInt(PROPERTY_CURRENT_SESSION, -1)) {
        SetProperty(Property::session_count, "session_" + std::to_string(session));
        engine::PlayerPrefs::SetInt(PROPERTY_CURRENT_SESSION, session);
    }
}

// SetUserActivity has to run first, because each step reads _userActivity. With the default
// counters the campaign events are all skipped, while GeneralUserActive still reports day 0 and
// session 0.
void ZeoAnalytics::LogStartOfSession() {
    if (_userActivity.IsUserFirstOpen) CampaignFirstOpen();
    CampaignDay();
    CampaignSession();
    GeneralUserActive();
    SetPropertyUserActive();
}

// --- Ads ------------------------------------------------------------------------------

void ZeoAnalytics::ADSEvent(AdEventKey adEventKey, ZeoMobileAds::AdEventData& adEventData) {
    // Returning here leaves AdFirst and InternetStatus in the caller's data as they were.
    if (!EnableAnalytics) return;
    // The joined name is both the event name and the first-time key, so "first" is tracked per
    // pair of key and action: the first "show" of an ad type does not use up the first "click" of
    // the same type.
    const std::string name = std::string(ToString(adEventKey)) + "_" + adEventData.AdAction;
    adEventData.AdFirst = MarkFirstTime(name);
    // Connectivity is read at the moment of sending and written back as text, so the caller sees
    // the same value that is sent.
    adEventData.InternetStatus = UpperFlag(InternetReachable());
    Send(name,
         {P::Text(ToString(AdEventParameter::ad_platform), adEventData.AdPlatForm),
          P::Text(ToString(AdEventParameter::ad_placement), adEventData.AdPlacement),
          P::Text(ToString(AdEventParameter::ad_source), adEventData.AdSource),
          P::Text(ToString(AdEventParameter::ad_unit_name), adEventData.AdUnitName),
          P::Text(ToString(AdEventParameter::ad_error_message), adEventData.AdErrorMessage),
          P::Long(ToString(AdEventParameter::ad_duration), adEventData.AdDuration),
          P::Text(ToString(AdEventParameter::ad_first), UpperFlag(adEventData.AdFirst)),
          P::Text(ToString(AdEventParameter::internet_status), adEventData.InternetStatus),
          P::Long(ToString(AdEventParameter::ad_distance), adEventData.AdDistance)},
         nullptr, name);
}

void ZeoAnalytics::LogAdImpression(int32_t network, std::string_view adType, std::string_view mediation,
                                   std::string_view adUnit, double value, double /*microValue*/,
                                   std::string_view currencyCode) {
    // The cloud service is the only receiver, so without it there is nothing to do, and no debug
    // line is written either.
    if (!EnableAnalytics || !IsCloudInitialized) return;
    const AdRevenueNetwork known = AdRevenueNetwork::For(network);
    const AnalyticsParameters params = {P::Text("ad_platform", known.displayName),
                                        P::Text("ad_source", std::string(mediation)),
                                        P::Text("ad_unit_name", std::string(adUnit)),
                                        P::Text("ad_format", std::string(adType)),
                                        P::Real("value", value),
                                        P::Text("currency", std::string(currencyCode))};
    const std::string description =
        fmt::format("ad_platform: {}; ad_source: {}; ad_unit_name: {}; ad_format: {}; value: {}; currency: {}",
                    known.displayName, mediation, adUnit, adType, RealText(value), currencyCode);
    // The network's own event goes first, followed by the generic one when the network asks for
    // it. Both carry the full `value`, so a revenue total has to be taken over one of the names,
    // not their sum.
    std::vector<std::string> names = {known.impressionEvent};
    if (known.alsoGenericImpression) names.emplace_back(ANALYTIC_EVENT::AD_IMPRESSION);
    for (const std::string& name : names) {
        bool sent = false;
        // The try block sits inside the loop so that an exception on the first name does not keep
        // the second from being sent.
        try {
            sent = cloud().LogEvent(name, params);
        } catch (const std::exception&) {
        }
        if (!EnableDebug) continue;
        DebugLine(name, description);
        if (!sent) engine::Debug::LogWarning(fmt::format("{}Cloud analytics: {} not logged", kTag, name));
    }
}

// --- Levels ---------------------------------------------------------------------------

void ZeoAnalytics::LevelStartEvent(EventLevelPlay& eventLevelPlay) {
    // An EventLevelPlay that holds no level is ignored, and no first-time marker is touched.
    if (!EnableAnalytics || !eventLevelPlay.eventLevelPlay) return;
    LevelEvent& level = *eventLevelPlay.eventLevelPlay;
    level.isFirstTimeStart = MarkFirstTime(level.levelName + "start");
    const char* first = LevelFlag(level.isFirstTimeStart);
    // Attribution gets a table of its own here because it receives three parameters only;
    // "resource_amount" goes to the cloud service alone.
    const ParamTable partner = {{ToString(LevelPlayEvent::level_name), level.levelName},
                                {ToString(LevelPlayEvent::level_mode), level.levelMode},
                                {ToString(LevelPlayEvent::is_first_time), first}};
    Send(ToString(LevelPlayEvent::level_start),
         {P::Text(ToString(LevelPlayEvent::level_name), level.levelName),
          P::Text(ToString(LevelPlayEvent::level_mode), level.levelMode),
          P::Long(ToString(LevelPlayEvent::resource_amount), level.resourceAmount),
          P::Text(ToString(LevelPlayEvent::is_first_time), first)},
         &partner, ToString(LevelPlayEvent::level_start));
}

void ZeoAnalytics::LevelEndEvent(EventLevelPlay& eventLevelPlay) {
    if (!EnableAnalytics || !eventLevelPlay.eventLevelPlay) return;
    LevelEvent& level = *eventLevelPlay.eventLevelPlay;
    // This marker is set whatever the result, while the win marker below needs a victory. For one
    // level, a defeat sends is_first_time "True" and is_win 0, the victory after it sends "False"
    // and 1, and a further victory sends "False" and 0. Both flags are also written back to the
    // caller's level.
    level.isFirstTimeEnd = MarkFirstTime(level.levelName + "end");
    // Only a victory (result 0, see level_event.h) marks the first win, so a defeat
    // leaves the marker for a later victory.
    level.isWin = level.result == LevelEvent::RESULT_VICTORY && MarkFirstTime(level.levelName);
    using E = LevelPlayEvent;
    // No partner table is given, so attribution receives all thirteen parameters as text, unlike
    // at the start of a level.
    Send(ToString(E::level_end),
         {P::Text(ToString(E::level_name), level.levelName), P::Text(ToString(E::level_mode), level.levelMode),
          P::Long(ToString(E::result), level.result),
          P::Text(ToString(E::is_first_time), LevelFlag(level.isFirstTimeEnd)),
          P::Long(ToString(E::is_win), level.isWin ? 1 : 0), P::Long(ToString(E::play_time), level.playTime),
          P::Long(ToString(E::inter_show), level.interShow), P::Long(ToString(E::video_reward), level.videoReward),
          P::Long(ToString(E::banner_show), level.bannerShow), P::Long(ToString(E::native_show), level.nativeShow),
          P::Long(ToString(E::mrec_show), level.mrecShow), P::Long(ToString(E::aoa_show), level.aoaShow),
          P::Real(ToString(E::revenue_in_level), level.revenueInLevel)},
         nullptr, ToString(E::level_end));
}

}  // namespace Zeo::MOD
