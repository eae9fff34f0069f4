#pragma once
// The kit's answer to "is the internet usable right now".
namespace ZeoPlugins {

enum class ConnectionResult {
    Working = 0,
    NetworkCardDisabled = 1,  // the device reports no network
    CannotReachInternet = 2,  // a network exists but no check address answered
};

const char* ToString(ConnectionResult result);

}  // namespace ZeoPlugins
