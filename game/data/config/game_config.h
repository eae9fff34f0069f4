#pragma once
// The game's tuning values. A new GameConfig holds the built-in defaults; Instance()
// is the one of the running engine, loaded on first use from the resource asset
// "GameConfig" (content/GameConfig.json: members named like the fields; a missing
// member keeps its default; no asset at all gives the defaults).
//
// Fifteen of the values are also remote keys: SetDefaultConfigs registers them with
// the remote configuration at start, UpdateConfigsFromRemote reads them back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/config/i_remote_config.h"

namespace Consts {

class GameConfig {
public:
    static constexpr const char* ASSET_PATH = "GameConfig";

    // The running engine's configuration, loaded on first access.
    static GameConfig& Instance();

    // Members named like the fields replace them; a member of the wrong kind is
    // logged and leaves its field as it was. The three replacement texts may be given
    // as a JSON text or as the sheet object itself.
    static GameConfig FromJson(const nlohmann::json& json);
    // The asset at `path`; the defaults (logged) when it is missing or malformed.
    static GameConfig LoadAsset(std::string_view path = ASSET_PATH);
    nlohmann::json ToJson() const;

    // Registers the fifteen remote keys with their current values ("" for the four
    // text keys).
    void SetDefaultConfigs(IRemoteConfig& remoteInstance) const;
    // Reads the remote values back. A key the remote does not hold (nothing
    // registered it) and a text that is not of the key's kind (logged) leave the field
    // as it is; empty replacement texts and an empty "offer_ad_config" keep the
    // current ones; an "offer_ad_config" that is not a JSON array of integers is
    // logged and ignored.
    void UpdateConfigsFromRemote(const IRemoteConfig& remoteInstance);
    // The fifteen keys with the texts SetDefaultConfigs registers.
    ConfigDefaults DefaultConfigs() const;

    // "[1,2,3]" -> {1, 2, 3}; none when the text is not a JSON array of 32-bit integers.
    static std::optional<std::vector<int>> ParseOfferAdConfig(std::string_view text);

    int gemGiftFirstOpen = 5;
    int gemWinLevel = 25;
    int gemOfflineMultiplyByWatchAd = 2;
    int minOfflineTime = 30;    // minutes away before offline earnings are offered
    int levelForTutorial = 2;   // level index below which video buttons and the lucky reward stay off
    int levelsPerSection = 10;  // levels per map section
    bool enableOffer = true;
    bool enableOfferByAds = true;
    int levelsForShowOffer = 10;  // first level index with offers
    int minOfferUnitLevel = 4;
    int defeatedTimesForShowOffer = 3;
    std::vector<int> offerAdConfig;  // videos per offer position; empty: each offer keeps its own
    int delayBetweenRewardWave = 1;  // seconds between two lucky-reward flights
    int levelPassedForFreeUnit = 5;
    int defeatedTimesForFreeUnit = 5;
    bool enableBoss = false;
    bool enableDelete = true;
    int levelEnableDelete = 5;
    bool enableAutoFormat = true;
    int levelEnableAutoFormat = 5;
    bool enableAutoMerge = true;
    int levelEnableAutoMerge = 5;
    // Whole replacement sheet-data texts for "KestrelGDL", "LevelGDL" and "BossGDL".
    std::string customGemConfig;
    std::string customLevelConfig;
    std::string customBossConfig;
};

}  // namespace Consts
