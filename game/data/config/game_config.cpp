#include "game/data/config/game_config.h"

#include <limits>
#include <utility>
#include <variant>

#include "engine/content/resources.h"
#include "engine/core/bounded_json.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/config/custom_remote_config_key.h"

namespace Consts {
namespace {

using Key = CUSTOM_REMOTE_CONFIG_KEY;
using Member = std::variant<int GameConfig::*, bool GameConfig::*, std::string GameConfig::*,
                            std::vector<int> GameConfig::*>;

struct Field {
    const char* name;
    Member member;
};

// Every field, in declaration order: the asset's member names.
const Field kFields[] = {
    {"gemGiftFirstOpen", &GameConfig::gemGiftFirstOpen},
    {"gemWinLevel", &GameConfig::gemWinLevel},
    {"gemOfflineMultiplyByWatchAd", &GameConfig::gemOfflineMultiplyByWatchAd},
    {"minOfflineTime", &GameConfig::minOfflineTime},
    {"levelForTutorial", &GameConfig::levelForTutorial},
    {"levelsPerSection", &GameConfig::levelsPerSection},
    {"enableOffer", &GameConfig::enableOffer},
    {"enableOfferByAds", &GameConfig::enableOfferByAds},
    {"levelsForShowOffer", &GameConfig::levelsForShowOffer},
    {"minOfferUnitLevel", &GameConfig::minOfferUnitLevel},
    {"defeatedTimesForShowOffer", &GameConfig::defeatedTimesForShowOffer},
    {"offerAdConfig", &GameConfig::offerAdConfig},
    {"delayBetweenRewardWave", &GameConfig::delayBetweenRewardWave},
    {"levelPassedForFreeUnit", &GameConfig::levelPassedForFreeUnit},
    {"defeatedTimesForFreeUnit", &GameConfig::defeatedTimesForFreeUnit},
    {"enableBoss", &GameConfig::enableBoss},
    {"enableDelete", &GameConfig::enableDelete},
    {"levelEnableDelete", &GameConfig::levelEnableDelete},
    {"enableAutoFormat", &GameConfig::enableAutoFormat},
    {"levelEnableAutoFormat", &GameConfig::levelEnableAutoFormat},
    {"enableAutoMerge", &GameConfig::enableAutoMerge},
    {"levelEnableAutoMerge", &GameConfig::levelEnableAutoMerge},
    {"customGemConfig", &GameConfig::customGemConfig},
    {"customLevelConfig", &GameConfig::customLevelConfig},
    {"customBossConfig", &GameConfig::customBossConfig},
};

// The remote keys, in registration order. Text keys register "" whatever they hold.
struct RemoteField {
    const char* key;
    Member member;
};
const RemoteField kRemoteFields[] = {
    {Key::GemGiftFirstOpen, &GameConfig::gemGiftFirstOpen},
    {Key::GemWinLevel, &GameConfig::gemWinLevel},
    {Key::GemOfflineMultiplyByAds, &GameConfig::gemOfflineMultiplyByWatchAd},
    {Key::MinOfflineTime, &GameConfig::minOfflineTime},
    {Key::PassedLevelForFreeUnit, &GameConfig::levelPassedForFreeUnit},
    {Key::DefeatedTimesForFreeUnit, &GameConfig::defeatedTimesForFreeUnit},
    {Key::EnableOffer, &GameConfig::enableOffer},
    {Key::EnableOfferAd, &GameConfig::enableOfferByAds},
    {Key::LevelForShowOffer, &GameConfig::levelsForShowOffer},
    {Key::DefeatedTimesForShowOffer, &GameConfig::defeatedTimesForShowOffer},
    {Key::EnableBoss, &GameConfig::enableBoss},
    {Key::CustomGemConfig, &GameConfig::customGemConfig},
    {Key::CustomLevelConfig, &GameConfig::customLevelConfig},
    {Key::CustomBossConfig, &GameConfig::customBossConfig},
    {Key::OfferAdConfig, &GameConfig::offerAdConfig},
};

std::optional<int> AsInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

std::optional<std::vector<int>> AsIntList(const nlohmann::json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<int> list;
    for (const auto& item : value) {
        const auto i = AsInt(item);
        if (!i) return std::nullopt;
        list.push_back(*i);
    }
    return list;
}

// Reads one asset member into its field; false when its kind does not fit.
bool ReadMember(GameConfig& config, const Member& member, const nlohmann::json& value) {
    return std::visit(
        [&](auto ptr) -> bool {
            using T = std::remove_reference_t<decltype(config.*ptr)>;
            if constexpr (std::is_same_v<T, int>) {
                const auto i = AsInt(value);
                if (i) config.*ptr = *i;
                return i.has_value();
            } else if constexpr (std::is_same_v<T, bool>) {
                if (value.is_boolean()) config.*ptr = value.get<bool>();
                return value.is_boolean();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (value.is_string()) config.*ptr = value.get<std::string>();
                else if (value.is_object()) config.*ptr = value.dump();
                else return false;
                return true;
            } else {
                const auto list = AsIntList(value);
                if (list) config.*ptr = *list;
                return list.has_value();
            }
        },
        member);
}

// A remote text that is not of its key's kind keeps the field: 0 or false read from
// a typo would switch features off.
void LogUnreadable(const char* key, const std::string& text, const char* expected) {
    engine::Debug::LogWarning(std::string("[GameConfig] Remote '") + key + "' = '" + text + "' is not " + expected +
                              "; keeping the current value");
}

struct GameConfigHolder final : engine::EngineService {
    GameConfig config = GameConfig::LoadAsset();
};

}  // namespace

GameConfig& GameConfig::Instance() { return engine::Engine::Current().Service<GameConfigHolder>().config; }

GameConfig GameConfig::FromJson(const nlohmann::json& json) {
    GameConfig config;
    if (!json.is_object()) {
        engine::Debug::LogError("[GameConfig] The configuration is not a JSON object; using the defaults");
        return config;
    }
    for (const Field& field : kFields) {
        const auto it = json.find(field.name);
        if (it == json.end()) continue;
        if (!ReadMember(config, field.member, *it))
            engine::Debug::LogWarning(std::string("[GameConfig] '") + field.name + "' has a value of the wrong kind: " +
                                      it->dump() + "; keeping " + config.ToJson()[field.name].dump());
    }
    return config;
}

GameConfig GameConfig::LoadAsset(std::string_view path) {
    if (!engine::Resources::Exists(path)) {
        engine::Debug::Log("[GameConfig] No asset '" + std::string(path) + "'; using the built-in defaults");
        return GameConfig{};
    }
    auto json = engine::Resources::TryLoad(path);
    if (!json) {
        engine::Debug::LogError("[GameConfig] " + json.error() + "; using the built-in defaults");
        return GameConfig{};
    }
    return FromJson(*json);
}

nlohmann::json GameConfig::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    for (const Field& field : kFields)
        std::visit([&](auto ptr) { json[field.name] = this->*ptr; }, field.member);
    return json;
}

ConfigDefaults GameConfig::DefaultConfigs() const {
    ConfigDefaults defaults;
    for (const RemoteField& field : kRemoteFields) {
        std::string text = std::visit(
            [&](auto ptr) -> std::string {
                using T = std::remove_cvref_t<decltype(this->*ptr)>;
                if constexpr (std::is_same_v<T, int>) return std::to_string(this->*ptr);
                else if constexpr (std::is_same_v<T, bool>) return IRemoteConfig::BoolText(this->*ptr);
                else return "";
            },
            field.member);
        defaults.emplace_back(field.key, std::move(text));
    }
    return defaults;
}

void GameConfig::SetDefaultConfigs(IRemoteConfig& remoteInstance) const {
    for (const RemoteField& field : kRemoteFields) {
        std::visit(
            [&](auto ptr) {
                using T = std::remove_cvref_t<decltype(this->*ptr)>;
                if constexpr (std::is_same_v<T, int>) remoteInstance.SetDefault(field.key, static_cast<int32_t>(this->*ptr));
                else if constexpr (std::is_same_v<T, bool>) remoteInstance.SetDefault(field.key, static_cast<bool>(this->*ptr));
                else remoteInstance.SetDefault(field.key, "");
            },
            field.member);
    }
}

void GameConfig::UpdateConfigsFromRemote(const IRemoteConfig& remoteInstance) {
    for (const RemoteField& field : kRemoteFields) {
        // A key nobody registered reads as 0 or false; that must not wipe a value.
        const auto text = remoteInstance.GetStringCustomConfig(field.key);
        if (!text) continue;
        std::visit(
            [&](auto ptr) {
                using T = std::remove_cvref_t<decltype(this->*ptr)>;
                if constexpr (std::is_same_v<T, int>) {
                    const auto value = IRemoteConfig::ParseInteger(*text);
                    if (value && *value >= std::numeric_limits<int>::min() && *value <= std::numeric_limits<int>::max())
                        this->*ptr = static_cast<int>(*value);
                    else
                        LogUnreadable(field.key, *text, "a 32-bit integer");
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (const auto value = IRemoteConfig::ParseBool(*text)) this->*ptr = *value;
                    else LogUnreadable(field.key, *text, "True or False");
                } else if constexpr (std::is_same_v<T, std::string>) {
                    if (!text->empty()) this->*ptr = *text;
                } else {
                    if (text->empty()) return;
                    if (auto list = ParseOfferAdConfig(*text)) this->*ptr = std::move(*list);
                    else
                        engine::Debug::LogError(std::string("[GameConfig] '") + field.key +
                                                "' is not a JSON array of integers: " + *text);
                }
            },
            field.member);
    }
}

std::optional<std::vector<int>> GameConfig::ParseOfferAdConfig(std::string_view text) {
    const auto json = engine::ParseJson(text, {.maxDepth = 2, .maxBytes = 64 * 1024});
    if (!json) return std::nullopt;
    return AsIntList(*json);
}

}  // namespace Consts
