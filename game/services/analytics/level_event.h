#pragma once
// What happened during one level, sent as "level_start" and "level_end".
#include <cstdint>
#include <string>

namespace Zeo::MOD {

struct LevelEvent {
    static constexpr int32_t RESULT_VICTORY = 0;
    static constexpr int32_t RESULT_DEFEAT = 1;

    std::string levelName;
    std::string levelMode;
    int32_t resourceAmount = 0;       // held at the start
    int32_t resourceAmountType2 = 0;  // held at the start (not sent)
    bool isFirstTimeStart = false;
    bool isFirstTimeEnd = false;
    int32_t resourceIn = 0;  // the four resource flows are kept, not sent
    int32_t resourceOut = 0;
    int32_t resourceInType2 = 0;
    int32_t resourceOutType2 = 0;
    // Set by the caller before the end: RESULT_VICTORY (0) from the victory popup,
    // RESULT_DEFEAT (1) from the defeat popup, sent as "result" as it is. "is_win" is
    // 1 for the first end of this level with a victory only: every defeat, and every
    // victory after the first, sends 0.
    int32_t result = 0;
    bool isWin = false;
    int32_t playTime = 0;  // whole seconds of game time
    int32_t interShow = 0;
    int32_t videoReward = 0;
    int32_t bannerShow = 0;
    int32_t aoaShow = 0;
    int32_t nativeShow = 0;
    int32_t mrecShow = 0;
    double revenueInLevel = 0;  // ad revenue paid during the level
};

}  // namespace Zeo::MOD
