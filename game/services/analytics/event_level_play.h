#pragma once
// The record of the level being played, sent as "level_start" and "level_end" through
// ZeoAnalytics. Lives on the kit object "ZeoMOD".
//
//   LogLevelStart("Level 3", "normal", gems, 0);   // a new record, start time = game time
//   ...                                            // the ad service counts into it
//   SetResult(LevelEvent::RESULT_VICTORY);         // or RESULT_DEFEAT (level_event.h)
//   LogLevelEnd();                                 // play time, send, an empty record
//
// Counters added after an end (a video watched on the result popup) are carried into
// the next level's record, so they count toward that level's end. A start while a level
// is open abandons that level: its record is replaced whole. An end with no level open
// sends nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "game/services/analytics/level_event.h"

namespace Zeo::MOD {

class ZeoAnalytics;

class EventLevelPlay final : public engine::ComponentOf<EventLevelPlay> {
public:
    // Finds or adds the component on the kit object.
    static EventLevelPlay& Instance();

    std::optional<LevelEvent> eventLevelPlay;  // none until the first start
    bool isLoged = false;                      // a level start has been logged
    float timeStartLevel = 0;                  // game time of the start

    void LogLevelStart(std::string _levelName, std::string _levelMode, int32_t _resourceAmount,
                       int32_t _resourceAmountType2);
    void LogLevelEnd();
    // A level was started and has not ended yet.
    bool levelOpen() const { return _levelOpen; }

    // Field accessors: getters read 0 / empty while there is no record; setters and adders
    // do nothing then.
    std::string levelName() const { return eventLevelPlay ? eventLevelPlay->levelName : std::string(); }
    void SetLevelName(std::string v) { Set(&LevelEvent::levelName, std::move(v)); }
    std::string levelMode() const { return eventLevelPlay ? eventLevelPlay->levelMode : std::string(); }
    void SetLevelMode(std::string v) { Set(&LevelEvent::levelMode, std::move(v)); }
    int32_t resourceAmount() const { return Get(&LevelEvent::resourceAmount); }
    void SetResourceAmount(int32_t v) { Set(&LevelEvent::resourceAmount, v); }
    int32_t resourceAmountType2() const { return Get(&LevelEvent::resourceAmountType2); }
    void SetResourceAmountType2(int32_t v) { Set(&LevelEvent::resourceAmountType2, v); }
    bool isFirstTimeStart() const { return Get(&LevelEvent::isFirstTimeStart); }
    void SetIsFirstTimeStart(bool v) { Set(&LevelEvent::isFirstTimeStart, v); }
    bool isFirstTimeEnd() const { return Get(&LevelEvent::isFirstTimeEnd); }
    void SetIsFirstTimeEnd(bool v) { Set(&LevelEvent::isFirstTimeEnd, v); }
    int32_t resourceIn() const { return Get(&LevelEvent::resourceIn); }
    void SetResourceIn(int32_t v) { Set(&LevelEvent::resourceIn, v); }
    int32_t resourceOut() const { return Get(&LevelEvent::resourceOut); }
    void SetResourceOut(int32_t v) { Set(&LevelEvent::resourceOut, v); }
    int32_t resourceInType2() const { return Get(&LevelEvent::resourceInType2); }
    void SetResourceInType2(int32_t v) { Set(&LevelEvent::resourceInType2, v); }
    int32_t resourceOutType2() const { return Get(&LevelEvent::resourceOutType2); }
    void SetResourceOutType2(int32_t v) { Set(&LevelEvent::resourceOutType2, v); }
    int32_t result() const { return Get(&LevelEvent::result); }
    void SetResult(int32_t v) { Set(&LevelEvent::result, v); }
    bool isWin() const { return Get(&LevelEvent::isWin); }
    void SetIsWin(bool v) { Set(&LevelEvent::isWin, v); }
    int32_t playTime() const { return Get(&LevelEvent::playTime); }
    void SetPlayTime(int32_t v) { Set(&LevelEvent::playTime, v); }
    int32_t interShow() const { return Get(&LevelEvent::interShow); }
    void SetInterShow(int32_t v) { Set(&LevelEvent::interShow, v); }
    int32_t videoReward() const { return Get(&LevelEvent::videoReward); }
    void SetVideoReward(int32_t v) { Set(&LevelEvent::videoReward, v); }
    int32_t bannerShow() const { return Get(&LevelEvent::bannerShow); }
    void SetBannerShow(int32_t v) { Set(&LevelEvent::bannerShow, v); }
    int32_t aoaShow() const { return Get(&LevelEvent::aoaShow); }
    void SetAoaShow(int32_t v) { Set(&LevelEvent::aoaShow, v); }
    int32_t nativeShow() const { return Get(&LevelEvent::nativeShow); }
    void SetNativeShow(int32_t v) { Set(&LevelEvent::nativeShow, v); }
    int32_t mrecShow() const { return Get(&LevelEvent::mrecShow); }
    void SetMrecShow(int32_t v) { Set(&LevelEvent::mrecShow, v); }
    double revenueInLevel() const { return Get(&LevelEvent::revenueInLevel); }
    void SetRevenueInLevel(double v) { Set(&LevelEvent::revenueInLevel, v); }

    // What the ad service does on a closed rewarded video and on a paid notice.
    void AddVideoReward(int32_t count = 1) { SetVideoReward(videoReward() + count); }
    void AddRevenueInLevel(double value) { SetRevenueInLevel(revenueInLevel() + value); }

private:
    template <class T>
    T Get(T LevelEvent::*field) const {
        return eventLevelPlay ? (*eventLevelPlay).*field : T{};
    }
    template <class T, class V>
    void Set(T LevelEvent::*field, V&& value) {
        if (eventLevelPlay) (*eventLevelPlay).*field = std::forward<V>(value);
    }
    ZeoAnalytics* analytics() const;

    bool _levelOpen = false;
};

}  // namespace Zeo::MOD
