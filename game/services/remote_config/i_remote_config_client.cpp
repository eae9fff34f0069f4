/*
 * Keeps each value as text and parses it on every typed read. Source is checked first: a
 * StaticValue answers false or 0 without parsing, while a default or remote text that does not
 * parse gives an empty optional.
 */
#include "game/services/remote_config/i_remote_config_client.h"

#include "game/data/config/i_remote_config.h"

namespace Zeo::MOD {

std::optional<bool> ConfigValue::BooleanValue() const {
    if (Source == ValueSource::StaticValue) return false;
    return Consts::IRemoteConfig::ParseBool(text);
}

std::optional<int64_t> ConfigValue::LongValue() const {
    if (Source == ValueSource::StaticValue) return 0;
    return Consts::IRemoteConfig::ParseInteger(text);
}

std::optional<double> ConfigValue::DoubleValue() const {
    if (Source == ValueSource::StaticValue) return 0.0;
    return Consts::IRemoteConfig::ParseReal(text);
}

ConfigDefault::ConfigDefault(bool value) : text(Consts::IRemoteConfig::BoolText(value)) {}
ConfigDefault::ConfigDefault(int64_t value) : text(std::to_string(value)) {}

}  // namespace Zeo::MOD
