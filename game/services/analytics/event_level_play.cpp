/*
 * Keeps one level record from start to end and hands it to ZeoAnalytics at both points.
 * LogLevelStart builds a fresh record and opens the level; LogLevelEnd fills in the play time,
 * sends and closes it. The open flag decides whether old counters are carried over and whether an
 * end counts.
 */
#include "game/services/analytics/event_level_play.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/analytics/zeo_kit_object.h"

namespace Zeo::MOD {

EventLevelPlay& EventLevelPlay::Instance() { return ZeoKitObject::Component<EventLevelPlay>(); }

// A ZeoAnalytics on the same object wins over one found on the kit object; the result may be null,
// so callers check it.
ZeoAnalytics* EventLevelPlay::analytics() const {
    if (auto* own = GetComponent<ZeoAnalytics>()) return own;
    return ZeoKitObject::Find<ZeoAnalytics>();
}

void EventLevelPlay::LogLevelStart(std::string _levelName, std::string _levelMode, int32_t _resourceAmount,
                                   int32_t _resourceAmountType2) {
    isLoged = true;
    LevelEvent next;
    if (eventLevelPlay && !_levelOpen) {
        // What the ads counted between the previous end and this start belongs to this level.
        const LevelEvent& between = *eventLevelPlay;
        next.interShow = between.interShow;
        next.videoReward = between.videoReward;
        next.bannerShow = between.bannerShow;
        next.aoaShow = between.aoaShow;
        next.nativeShow = between.nativeShow;
        next.mrecShow = between.mrecShow;
        next.revenueInLevel = between.revenueInLevel;
    }
    next.levelName = std::move(_levelName);
    next.levelMode = std::move(_levelMode);
    next.resourceAmount = _resourceAmount;
    next.resourceAmountType2 = _resourceAmountType2;
    eventLevelPlay = std::move(next);
    _levelOpen = true;
    timeStartLevel = engine::Time::time();
    if (ZeoAnalytics* a = analytics()) a->LevelStartEvent(*this);
}

void EventLevelPlay::LogLevelEnd() {
    ZeoAnalytics* a = analytics();
    if (!_levelOpen || !eventLevelPlay) {
        if (a && a->EnableAnalytics && a->EnableDebug)
            engine::Debug::LogWarning("[Analytics] level_end without a level_start: not sent");
        return;
    }
    // Whole seconds, cut rather than rounded: 12.9 becomes 12.
    eventLevelPlay->playTime = static_cast<int32_t>(engine::Time::time() - timeStartLevel);
    if (a) a->LevelEndEvent(*this);
    // An empty record, not none, because the setters ignore writes without a record and later ad
    // counts would be lost.
    eventLevelPlay = LevelEvent{};
    _levelOpen = false;
}

}  // namespace Zeo::MOD
