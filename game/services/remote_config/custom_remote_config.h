#pragma once
// One custom remote entry: a key and its value as text ("True"/"False", decimal numbers
// or any text).
#include <string>

namespace Zeo::MOD {

struct CustomRemoteConfig {
    std::string key;
    std::string value;
    friend bool operator==(const CustomRemoteConfig&, const CustomRemoteConfig&) = default;
};

}  // namespace Zeo::MOD
