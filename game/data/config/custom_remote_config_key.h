/*
 * Holds the key strings under which the tuning values are known to the remote configuration.
 * GameConfig's table of remote fields pairs each one with a member and uses it both to register
 * the default and to read the value back, so a changed string changes both sides together.
 */
#pragma once
// Remote keys of the game's tuning values (see GameConfig), in registration order.
namespace Consts {

class CUSTOM_REMOTE_CONFIG_KEY {
public:
    static constexpr const char* GemGiftFirstOpen = "gem_gift_first_open";
    static constexpr const char* GemWinLevel = "gem_win_level";
    // Feeds gemOfflineMultiplyByWatchAd; key and asset member name differ here, so one cannot be
    // derived from the other.
    static constexpr const char* GemOfflineMultiplyByAds = "gem_offline_multiply_by_ads";
    static constexpr const char* MinOfflineTime = "min_offline_time";
    static constexpr const char* PassedLevelForFreeUnit = "passed_level_for_free_unit";
    static constexpr const char* DefeatedTimesForFreeUnit = "defeated_times_for_free_unit";
    static constexpr const char* EnableOffer = "enable_offer";
    static constexpr const char* EnableOfferAd = "enable_offer_ad";
    static constexpr const char* LevelForShowOffer = "level_for_show_offer";
    static constexpr const char* DefeatedTimesForShowOffer = "defeated_times_for_show_offer";
    static constexpr const char* EnableBoss = "enable_boss";
    static constexpr const char* CustomGemConfig = "custom_gem_config";
    static constexpr const char* CustomLevelConfig = "custom_level_config";
    static constexpr const char* CustomBossConfig = "custom_boss_config";
    static constexpr const char* OfferAdConfig = "offer_ad_config";
};

}  // namespace Consts
