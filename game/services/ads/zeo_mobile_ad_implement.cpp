/*
 * Ties the ad service's events to the analytics for as long as the facade lives. The constructor
 * adds its listeners first and starts the service last, so events raised during start-up are heard
 * too. Each registration leaves a matching removal in subscriptions_, and the destructor runs them
 * all. The handlers are static and keep no state: they look up the analytics objects anew at each
 * event and skip the ones that are absent.
 */
#include "game/services/ads/zeo_mobile_ad_implement.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/supported_advertisers.h"
#include "game/services/analytics/event_level_play.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/analytics/zeo_kit_object.h"

namespace ZeoMobileAds {

// One listener on one of the service's events, removed with the facade.
struct ZeoMobileAdImplement::Subscription {
    // Undoes one registration. The service is a parameter rather than a capture, so the destructor
    // can first find out whether it still exists.
    std::function<void(Advertisements&)> remove;
};

namespace {

// "Network6" -> 6; -1 for a name outside the catalogue.
int AdvertiserFromName(const std::string& name) {
    // Searching through AdvertiserName keeps both directions in step: "Network11" gives 11, while
    // "Unknown" or an empty name matches nothing.
    for (int id = 0; id <= static_cast<int>(SupportedAdvertisers::Network11); ++id)
        if (AdvertiserName(id) == name) return id;
    return -1;
}

}  // namespace

ZeoMobileAdImplement::ZeoMobileAdImplement() {
    Advertisements& ads = Advertisements::Instance();
    // The event is given as a pointer to member, so one value serves both to add the listener now
    // and to remove it later from the instance passed in.
    const auto listen = [&](engine::Event<const AdEventData&> Advertisements::*event,
                            std::function<void(const AdEventData&)> fn) {
        const int id = (ads.*event).Add(std::move(fn));
        subscriptions_.push_back({[event, id](Advertisements& a) { (a.*event).Remove(id); }});
    };
    const auto report = [](const AdEventData& d) { Report(d); };
    listen(&Advertisements::OnRewardedCallLoad, report);
    listen(&Advertisements::OnRewardedRequest, report);
    listen(&Advertisements::OnRewardedLoaded, report);
    listen(&Advertisements::OnRewardedLoadFailed, report);
    listen(&Advertisements::OnRewardedCallShow, report);
    listen(&Advertisements::OnRewardedOpen, report);
    listen(&Advertisements::OnRewardedClicked, report);
    // Closed gets its own handler because it also counts toward the level. That handler calls
    // Report itself, so adding the plain report listener here as well would send the event twice.
    listen(&Advertisements::OnRewardedClosed, [](const AdEventData& d) { OnRewardedClosed(d); });
    listen(&Advertisements::OnRewardedRecieve, report);
    // OnPaid has a different signature from the other events, so it cannot go through listen and
    // stores its removal by hand.
    const int paidId = ads.OnPaid.Add(&ZeoMobileAdImplement::OnPaid);
    subscriptions_.push_back({[paidId](Advertisements& a) { a.OnPaid.Remove(paidId); }});
    ads.Initialize();
}

ZeoMobileAdImplement::~ZeoMobileAdImplement() {
    // Find may give null where Instance gives a reference; with the service already gone there is
    // nothing left to unsubscribe from.
    if (Advertisements* ads = Advertisements::Find())
        for (auto& s : subscriptions_) s.remove(*ads);
}

void ZeoMobileAdImplement::ShowRewardedVideo(const std::string& position, std::function<void()> actionCompleted) {
    // The callback takes ownership of the action and may run after this call has returned, so
    // whatever the action captures must live until then. An empty action is allowed.
    Advertisements::Instance().ShowRewardedVideo(position, [action = std::move(actionCompleted)](bool completed) {
        if (completed && action) action();
    });
}

void ZeoMobileAdImplement::Report(AdEventData data) {
    if (auto* analytics = Zeo::MOD::ZeoKitObject::Find<Zeo::MOD::ZeoAnalytics>())
        analytics->ADSEvent(Zeo::MOD::AdEventKey::ad_reward, data);
}

void ZeoMobileAdImplement::OnRewardedClosed(const AdEventData& data) {
    Report(data);
    // One is added for each closed event, whether or not the reward was earned.
    if (auto* level = Zeo::MOD::ZeoKitObject::Find<Zeo::MOD::EventLevelPlay>()) level->AddVideoReward(1);
}

void ZeoMobileAdImplement::OnPaid(const std::string& network, const std::string& adType, const AdPaidData& paid) {
    engine::Debug::Log(fmt::format("==> Paid Event {0} {1} {2}", network, adType, paid.MicroValue));
    if (auto* level = Zeo::MOD::ZeoKitObject::Find<Zeo::MOD::EventLevelPlay>()) level->AddRevenueInLevel(paid.Value);
    // Independent of the level record above: either object may be absent without stopping the
    // other. A network name outside the catalogue is passed on as -1.
    if (auto* analytics = Zeo::MOD::ZeoKitObject::Find<Zeo::MOD::ZeoAnalytics>())
        analytics->LogAdImpression(AdvertiserFromName(network), adType, paid.Mediation, paid.AdUnit, paid.Value,
                                   paid.MicroValue, paid.CurrencyCode);
}

}  // namespace ZeoMobileAds
