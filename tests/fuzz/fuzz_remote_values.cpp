// Remote values of any text, read the ways the game reads them: the typed readings of a
// remote key (bool, 32/64-bit integer, float, double) and the service value's own, the
// game's tuning read back from the remote keys (one key per input holds the text, the
// others their defaults), a replacement table text loaded into the table it replaces,
// and the kit's ad unit record and ad order / ad settings JSON. None may crash or hit
// undefined behaviour, and the typed readings must agree with each other.
//
// The first byte picks the tuning key that holds the rest (none past the last key); the
// other readings take the rest as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/data/config/game_config.h"
#include "game/data/config/i_remote_config.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/data_resources.h"
#include "game/data/tables/gem_manager.h"
#include "game/data/tables/level_manager.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/services/ads/ad_order.h"
#include "game/services/ads/ad_settings.h"
#include "game/services/remote_config/ad_key.h"
#include "game/services/remote_config/i_remote_config_client.h"
#include "tests/fuzz/fuzz_check.h"

using kestrel::fuzz::Check;

namespace {

// A remote service holding the registered defaults, with one key replaced.
class FuzzRemote final : public Consts::IRemoteConfig {
public:
    bool SetRuntimeCustomConfig(std::string_view key, std::string_view value) override {
        return !key.empty() && values.emplace(std::string(key), std::string(value)).second;
    }
    std::optional<std::string> GetStringCustomConfig(std::string_view key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<std::string, std::string, std::less<>> values;
};

std::unique_ptr<engine::Engine> g_engine;
Consts::ConfigDefaults g_keys;

void TypedReadings(const std::string& text) {
    FuzzRemote remote;
    remote.values["fuzz_key"] = text;
    const int32_t i = remote.GetIntCustomConfig("fuzz_key");
    const int64_t l = remote.GetLongCustomConfig("fuzz_key");
    const double d = remote.GetDoubleCustomConfig("fuzz_key");
    (void)remote.GetBoolCustomConfig("fuzz_key");
    (void)remote.GetFloatCustomConfig("fuzz_key");
    Check(i == 0 || i == l, "the 32-bit and 64-bit readings differ", text);
    Check(!std::isnan(d), "a remote number reads as NaN", text);

    const Zeo::MOD::ConfigValue value{text, Zeo::MOD::ValueSource::RemoteValue};
    (void)value.BooleanValue();
    if (auto v = value.LongValue()) Check(*v == l, "service and kit integer readings differ", text);
    if (auto v = value.DoubleValue()) Check(std::isfinite(*v) || std::isinf(*v), "a service real is NaN", text);
    (void)Consts::GameConfig::ParseOfferAdConfig(text);
}

// The game's tuning after the remote values are read back, and the tables a
// replacement text would give.
void Tuning(const std::string& key, const std::string& text) {
    FuzzRemote remote;
    Consts::GameConfig config;
    config.SetDefaultConfigs(remote);
    remote.values[key] = text;
    config.UpdateConfigsFromRemote(remote);
    (void)config.ToJson();
    using Puzzle::Data::DATA_RESOURCES;
    constexpr int probes[] = {-1, 0, 1, 10, 100, std::numeric_limits<int>::max()};
    if (!config.customLevelConfig.empty()) {
        const Puzzle::Data::LevelManager levels(
            Puzzle::Data::TableAssetLoader::Load(DATA_RESOURCES::LEVEL_GDL_ASSET, config.customLevelConfig));
        for (int lv : probes) (void)levels.GetLevelData(lv);
    }
    if (!config.customGemConfig.empty()) {
        const Puzzle::Data::GemManager gems(
            Puzzle::Data::TableAssetLoader::Load(DATA_RESOURCES::GEM_GDL_ASSET, config.customGemConfig));
        for (int lv : probes)
            if (auto cost = gems.CostDataByLevel(lv))
                (void)Puzzle::Data::GemManager::PriceOf(*cost, Puzzle::Entity::Race::Melee, 1, 0);
    }
    if (!config.customBossConfig.empty()) {
        const Puzzle::Data::BossGdl bosses(
            Puzzle::Data::TableAssetLoader::Load(DATA_RESOURCES::BOSS_GDL_ASSET, config.customBossConfig));
        for (int lv : bosses.BossLevels()) (void)bosses.GetBossData(lv);
    }
}

void AdRecords(const std::string& text) {
    (void)Zeo::MOD::AdKey::FromJson(text);
    (void)ZeoMobileAds::AdOrder::Parse(text);
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_object()) (void)ZeoMobileAds::AdSettings::FromJson(json);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    g_engine = std::make_unique<engine::Engine>();
    g_keys = Consts::GameConfig().DefaultConfigs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TypedReadings(text);
    AdRecords(text);
    const size_t pick = data[0] % (g_keys.size() + 1);
    if (pick < g_keys.size()) Tuning(g_keys[pick].first, text);
    return 0;
}
