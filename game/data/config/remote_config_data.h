#pragma once
// Game values that the remote configuration sets when its fetch completes. Every
// value starts at false or 0, per engine. Setting RemoveUnitShow also sets
// GameConfig::Instance().enableDelete, and FormationShow enableAutoFormat, since the
// fetch copies them across at the same moment.

namespace Consts {

class RemoteConfigData {
public:
    static constexpr const char* REMOVE_UNIT_SHOW = "remove_unit_show";
    static constexpr const char* FORMATION_SHOW = "formation_show";
    static constexpr const char* AUTO_UP_BASE = "auto_up_base";
    static constexpr const char* VIDEO_FORMATION = "video_formation";
    static constexpr const char* VIDEO_FREE_GIFT_CLAIM = "video_free_gift_claim";
    static constexpr const char* VIDEO_FREE_UNIT = "video_free_unit";
    static constexpr const char* VIDEO_LOSE_CLAIM = "video_lose_claim";
    static constexpr const char* VIDEO_OFFLINE_CLAIM = "video_offline_claim";
    static constexpr const char* VIDEO_WIN_CLAIM = "video_win_claim";
    static constexpr const char* INTERVAL_FIRST = "interval_first";
    static constexpr const char* FREE_COIN_SHOW = "free_coin_show";

    static bool RemoveUnitShow();
    static void SetRemoveUnitShow(bool value);
    static bool FormationShow();
    static void SetFormationShow(bool value);
    static bool AutoUpBase();
    static void SetAutoUpBase(bool value);
    static bool VideoFormation();
    static void SetVideoFormation(bool value);
    static bool VideoFreeGiftClaim();
    static void SetVideoFreeGiftClaim(bool value);
    static bool VideoFreeUnit();
    static void SetVideoFreeUnit(bool value);
    static bool VideoLoseClaim();
    static void SetVideoLoseClaim(bool value);
    static bool VideoOfflineClaim();
    static void SetVideoOfflineClaim(bool value);
    static bool VideoWinClaim();
    static void SetVideoWinClaim(bool value);
    static int IntervalFirst();
    static void SetIntervalFirst(int value);
    // Lowest level index at which the lucky reward is shown.
    static int FreeCoinShow();
    static void SetFreeCoinShow(int value);
};

}  // namespace Consts
