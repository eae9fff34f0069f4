// Remote values of any text: the kit's typed getters (bool, 32/64-bit integer, float,
// double) over a custom entry, the service value's own readings, the ad unit record
// and the ad order / ad settings JSON. None may crash or hit undefined behaviour, and
// the typed readings must agree with each other.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/data/config/i_remote_config.h"
#include "game/services/ads/ad_order.h"
#include "game/services/ads/ad_settings.h"
#include "game/services/remote_config/ad_key.h"
#include "game/services/remote_config/i_remote_config_client.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "tests/fuzz/fuzz_check.h"

using kestrel::fuzz::Check;

namespace {
std::unique_ptr<engine::Engine> g_engine;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    g_engine = std::make_unique<engine::Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto& remote = Zeo::MOD::ZeoRemoteConfig::Instance();
    remote.customRemoteConfigs = {{"fuzz_key", text}};
    const bool b = remote.GetBoolCustomConfig("fuzz_key");
    const int32_t i = remote.GetIntCustomConfig("fuzz_key");
    const int64_t l = remote.GetLongCustomConfig("fuzz_key");
    const float f = remote.GetFloatCustomConfig("fuzz_key");
    const double d = remote.GetDoubleCustomConfig("fuzz_key");
    (void)b;
    (void)f;
    Check(i == 0 || i == l, "the 32-bit and 64-bit readings differ", text);
    Check(!std::isnan(d), "a remote number reads as NaN", text);
    Check(remote.GetStringCustomConfig("fuzz_key") == text, "the text reading changes the text", text);

    Zeo::MOD::ConfigValue value{text, Zeo::MOD::ValueSource::RemoteValue};
    (void)value.BooleanValue();
    if (auto v = value.LongValue()) Check(*v == l, "service and kit integer readings differ", text);
    (void)value.DoubleValue();
    (void)Consts::IRemoteConfig::ParseReal(text);

    (void)Zeo::MOD::AdKey::FromJson(text);
    (void)ZeoMobileAds::AdOrder::Parse(text);
    const engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_object()) (void)ZeoMobileAds::AdSettings::FromJson(json);
    return 0;
}
