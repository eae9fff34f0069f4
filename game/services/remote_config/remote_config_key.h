/*
 * Gives the remote values their key strings, so that the defaults table and the reads in
 * ZeoRemoteConfig spell each key alike. The strings are also the names looked up in the fetched
 * JSON object and in the values kept from earlier runs, so changing one cuts it off from both.
 */
#pragma once
// The kit's remote keys. The game's own keys are Consts::CUSTOM_REMOTE_CONFIG_KEY and
// Consts::RemoteConfigData's; every rewarded-video placement name is a key too.
namespace Zeo::MOD {

class REMOTE_CONFIG_KEY {
public:
    static constexpr const char* NotificationPermissionsAndroid = "notification_permissions_android";
    static constexpr const char* MaxRetryLoadAd = "max_retry_load_ad";
    // Registered with the integer default 0 but read as a real, so a text such as "2.5" is
    // accepted.
    static constexpr const char* WaitAdditionRetryLoadAd = "wait_addition_retry_load_ad";
    static constexpr const char* WaitWaterfallLoadAd = "wait_waterfall_load_ad";
    // Read as a 32-bit integer, not a boolean: the text "True" does not parse and counts as 0.
    static constexpr const char* DisableResetWaterfallWhenLoadSuccess = "disable_reset_waterfall_when_load_success";
    static constexpr const char* EnableShowLoadingAds = "enable_show_loading_ads";
    static constexpr const char* TimeShowLoadingAds = "time_show_loading_ads";  // milliseconds
    static constexpr const char* AdsOrder = "ads_order";
    // Unit ids (JSON AdKey) of the networks 0, 6 and 9.
    static constexpr const char* NetworkKey0 = "network_key_0";
    static constexpr const char* NetworkKey6 = "network_key_6";
    static constexpr const char* NetworkKey9 = "network_key_9";
    static constexpr const char* EnableNetworkReachable = "enable_network_reachable";
    static constexpr const char* EnableInternetConnection = "enable_internet_connection";
    static constexpr const char* IntervalCheckInternetConnection = "interval_check_internet_connection";
    // The four rate keys get no default in InitializeRemote. Unless a custom entry adds one, a key
    // without a remote value reads as empty text or 0 after an activation, and leaves its field
    // alone when only held values are read.
    static constexpr const char* RateOrder = "rate_order";
    static constexpr const char* RateLevelBetween = "rate_level_between";
    static constexpr const char* RateShowFirst = "rate_show_first";
    static constexpr const char* RateShowSecond = "rate_show_second";
    // Declared for the catalogue; nothing reads them.
    static constexpr const char* VersionForceUpdate = "version_force_update";
    static constexpr const char* FirstLevelShowRate = "first_level_show_rate";
    static constexpr const char* FrequencyLevelShowRate = "frequency_level_show_rate";
    static constexpr const char* EnableTutorial = "enable_tutorial";
    static constexpr const char* RateType = "rate_type";
    static constexpr const char* LevelOrder = "level_order";
};

}  // namespace Zeo::MOD
