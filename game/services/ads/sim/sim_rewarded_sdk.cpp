/*
 * Plays a rewarded-ad network on a frame clock. Initialize, LoadRewarded and a refused Show record
 * what is owed, and Step later turns it into listener calls: refused shows first, then
 * initialization, due loads, and the running video through StepShow. The opened, reward and closed
 * notices pass through Notice, which calls them at once or batches them for the worker at the end
 * of the step. A show needs a filled load, and a load can fill only if Initialize, with a key, has
 * completed before the request.
 */
#include "game/services/ads/sim/sim_rewarded_sdk.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/net/network_reachability.h"
#include "game/services/ads/sim/sim_ad_networks.h"
#include "game/services/ads/sim/sim_ad_sdk_settings.h"
#include "game/services/ads/sim/sim_video_overlay.h"
#include "game/services/ads/supported_advertisers.h"

namespace ZeoMobileAds {

std::unique_ptr<IRewardedAdSdk> MakeRewardedAdSdk(int advertiser) {
    return std::make_unique<Sim::SimRewardedSdk>(Sim::SimAdSdkSettings::Load().For(advertiser));
}

}  // namespace ZeoMobileAds

namespace ZeoMobileAds::Sim {
namespace {

constexpr const char* kDomain = "sim.ads";

// The generator lives as a service of the current engine, so the SDKs of one engine draw from a
// single sequence.
engine::Rng& FillRng() {
    struct State final : engine::EngineService {
        engine::Rng rng = engine::Random::Fresh();
    };
    return engine::Engine::Current().Service<State>().rng;
}

}  // namespace

SimRewardedSdk::SimRewardedSdk(SimNetworkSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<SimNoticeWorker>()) {
    // The id comes from settings_ because the parameter has already been moved from.
    SimAdNetworks::Current().Register(settings_.advertiser, this);
}

SimRewardedSdk::~SimRewardedSdk() {
    // The thread first: a notice still queued may call into the adapter that owns us.
    worker_.reset();
    // The engine or the registry may be gone before this SDK, so both are looked up without
    // assuming they exist.
    if (engine::Engine::HasCurrent())
        if (auto* networks = engine::Engine::Current().FindService<SimAdNetworks>()) networks->Unregister(this);
    if (auto* o = overlay_.get()) {
        // Both callbacks capture this SDK; clearing them keeps a later press from reaching a
        // destroyed object.
        o->onClose = nullptr;
        o->onLearnMore = nullptr;
        engine::Destroy(o->gameObject());
    }
}

void SimRewardedSdk::SetRequestConfiguration(const SdkRequestConfiguration& configuration) {
    configuration_ = configuration;
}

void SimRewardedSdk::Initialize(const std::string& appKey, std::function<void()> onComplete) {
    appKey_ = appKey;
    initializing_ = true;
    initTimeLeft_ = settings_.initializeDelay;
    onInitialized_ = std::move(onComplete);
}

void SimRewardedSdk::SetListener(RewardedAdListener listener) { listener_ = std::move(listener); }

void SimRewardedSdk::LoadRewarded(const std::string& unitId, const Extras& extras) {
    requests_.push_back({unitId, extras, engine::Time::realtimeSinceStartupAsDouble()});
    PendingLoad load;
    load.unitId = unitId;
    // A scripted outcome is used up by this request even if the key check below overrides it, and
    // no random number is drawn for it.
    if (!script_.loads.empty()) {
        load.outcome = script_.loads.front();
        script_.loads.pop_front();
    } else {
        // With a fillRate of 0.25, a draw of 0.2 fills and a draw of 0.25 does not.
        load.outcome.fill = FillRng().NextDouble() < settings_.fillRate;
        load.outcome.errorCode = settings_.errorCode;
    }
    // A network answers a request it cannot serve at all (no application key, not
    // started) with an error, after the same delay.
    if (appKey_.empty() || !initialized_) {
        // Judged at request time: a load asked for before initialization completes fails even if
        // the SDK is ready when the answer comes due.
        load.outcome.fill = false;
        load.outcome.errorCode = appKey_.empty() ? 20 : 0;
    }
    load.timeLeft = load.outcome.delay.value_or(settings_.loadDelay);
    pending_.push_back(std::move(load));
}

void SimRewardedSdk::Show() {
    // Refused before loaded_ is touched, so an ad that loaded during the current show is kept for
    // the next one.
    if (showing_) return FailShow({-23, kDomain, "Another full-screen ad is showing.", ""});
    if (!loaded_) return FailShow({-24, kDomain, "The ad has not been loaded.", ""});
    loaded_ = false;  // an ad plays once
    // Checked after loaded_ is cleared, so a scripted failure spends the ad; the exchange makes it
    // apply to one Show.
    if (script_.nextShowFailure) {
        SdkError error = *std::exchange(script_.nextShowFailure, std::nullopt);
        return FailShow(std::move(error));
    }
    showing_ = true;
    opened_ = false;
    rewarded_ = false;
    closePressed_ = false;
    remaining_ = settings_.videoLength;
    auto* overlay = SimVideoOverlay::Create(AdvertiserName(settings_.advertiser));
    overlay->onClose = [this] { PressClose(); };
    overlay->onLearnMore = [this] { PressLearnMore(); };
    overlay->ShowRemaining(remaining_);
    overlay_ = overlay;
}

SimVideoOverlay* SimRewardedSdk::overlay() const { return overlay_.get(); }

void SimRewardedSdk::PressClose() {
    // Only records the press; StepShow does the closing, after it has checked for the reward.
    if (showing_) closePressed_ = true;
}

void SimRewardedSdk::PressLearnMore() {
    if (showing_ && listener_.onClicked) listener_.onClicked();
}

bool SimRewardedSdk::AwaitBackgroundNotices() { return worker_->AwaitIdle(); }

void SimRewardedSdk::FailShow(SdkError error) {
    // Queued so that the caller of Show is not called back from inside its own call.
    mainNotices_.push_back([this, error = std::move(error)] {
        if (listener_.onFailedToShow) listener_.onFailedToShow(error);
    });
}

void SimRewardedSdk::Notice(std::function<void()> fn) {
    if (settings_.backgroundNotices) threadBatch_.push_back(std::move(fn));
    else fn();
}

void SimRewardedSdk::Step(float dt, bool threadNoticesHere) {
    // Notices may start new loads or shows: take what is due first, then deliver.
    auto notices = std::exchange(mainNotices_, {});
    // The list was swapped out first, so a callback whose new Show is refused queues for the next
    // step instead of growing the vector being walked.
    for (auto& n : notices) n();

    if (initializing_) {
        initTimeLeft_ -= dt;
        if (initTimeLeft_ <= 0) {
            initializing_ = false;
            // Set before the callback, so loads requested from inside it are accepted.
            initialized_ = true;
            if (auto done = std::exchange(onInitialized_, {})) done();
        }
    }

    // Due loads are moved out before any listener runs, because a failure handler may call
    // LoadRewarded and grow pending_. With a delay of 2 and steps of 0.5, a load comes due on the
    // fourth step.
    std::vector<PendingLoad> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->timeLeft -= dt;
        if (it->timeLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Whatever was asked for, nothing arrives without a network.
    const bool offline =
        !due.empty() && engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable;
    for (auto& load : due) {
        if (offline) {
            const SdkError error{settings_.offlineErrorCode, kDomain, "No network connection.",
                                 "{\"unit\":\"requested\",\"network\":false}"};
            if (listener_.onFailedToLoad) listener_.onFailedToLoad(error);
            continue;
        }
        if (load.outcome.fill) {
            // A flag, not a count: two fills before a Show leave one ad to play.
            loaded_ = true;
            if (listener_.onLoaded) listener_.onLoaded(settings_.adSource);
        } else {
            // The text follows the code, so a scripted code of 20 or 0 also gets the matching
            // message here.
            const SdkError error{load.outcome.errorCode, kDomain,
                                 load.outcome.errorCode == 20  ? "The application key is missing."
                                 : load.outcome.errorCode == 0 ? "The SDK is not initialized."
                                                               : settings_.errorMessage,
                                 "{\"unit\":\"requested\",\"fill\":false}"};
            if (listener_.onFailedToLoad) listener_.onFailedToLoad(error);
        }
    }

    // Comes after the loads, so a Show called from onLoaded opens within this same step.
    if (showing_) StepShow(dt);

    if (!threadBatch_.empty()) {
        auto batch = std::exchange(threadBatch_, {});
        if (threadNoticesHere) {
            for (const auto& n : batch) n();
            return;
        }
        // The batch goes over as one closure, which keeps its notices in order and counts as a
        // single post.
        worker_->Post([batch = std::move(batch)] {
            for (const auto& n : batch) n();
        });
    }
}

// The opening step takes no time off the countdown: 15 seconds at 0.5 per step earns the reward on
// step 31.
void SimRewardedSdk::StepShow(float dt) {
    if (!opened_) {
        // The first step of a show: the video opens and the impression is paid.
        opened_ = true;
        // The callback is copied because the notice may run on the worker's thread, where reading
        // listener_ could race with SetListener.
        Notice([cb = listener_.onOpened] {
            if (cb) cb();
        });
        // Called directly, so with backgroundNotices set, revenue is reported before the batched
        // opened notice.
        if (listener_.onPaid) listener_.onPaid(settings_.paidMicros, settings_.currency, settings_.precision);
    } else {
        remaining_ -= dt;
    }
    if (auto* o = overlay_.get()) o->ShowRemaining(remaining_);
    if (!rewarded_ && remaining_ <= 0) {
        rewarded_ = true;
        Notice([cb = listener_.onRewardEarned] {
            if (cb) cb("reward", 1);
        });
    }
    // Tested after the reward, so a press handled in the step where the countdown ends still earns
    // it; an earlier press closes without one.
    if (closePressed_ || (rewarded_ && script_.closeWhenFinished)) {
        // State is cleared before the notice, so a closed handler that calls Show again does not
        // lose its new overlay.
        CloseOverlay();
        Notice([cb = listener_.onClosed] {
            if (cb) cb();
        });
    }
}

void SimRewardedSdk::CloseOverlay() {
    showing_ = false;
    if (auto* o = overlay_.get()) engine::Destroy(o->gameObject());
    overlay_.reset();
}

}  // namespace ZeoMobileAds::Sim
