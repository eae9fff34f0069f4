/*
 * Judges from the operating system's interface list whether a local or carrier network is there,
 * unless an override is set, which then answers instead.
 */
#include "engine/net/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <string_view>

namespace engine {
namespace {

std::optional<NetworkReachability>& OverrideValue() {
    // Built on first use, so a call made during static initialisation finds it ready.
    static std::optional<NetworkReachability> value;
    return value;
}

bool IsCarrierInterface(std::string_view name) {
    // Matching by prefix covers numbered names such as "rmnet0"; "usb_rmnet" needs its own entry
    // because it does not begin with "rmnet".
    for (std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp", "usb_rmnet"})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

NetworkReachability Reachability::internetReachability() {
    if (const auto& value = OverrideValue()) return *value;
    return FromInterfaces();
}

NetworkReachability Reachability::FromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
        // getifaddrs lists an interface without an address with a null ifa_addr.
        if (!ifa->ifa_addr || !ifa->ifa_name) continue;
        const int family = ifa->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (!(ifa->ifa_flags & IFF_UP) || (ifa->ifa_flags & IFF_LOOPBACK)) continue;
        if (IsCarrierInterface(ifa->ifa_name)) {
            // A local network wins in either order: after wlan0, rmnet0 changes nothing, while
            // wlan0 after rmnet0 overwrites the carrier result.
            if (best == NetworkReachability::NotReachable) best = NetworkReachability::ReachableViaCarrierDataNetwork;
        } else {
            best = NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    freeifaddrs(list);
    return best;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) { OverrideValue() = value; }

std::optional<NetworkReachability> Reachability::Override() { return OverrideValue(); }

const char* ToString(NetworkReachability value) {
    switch (value) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "NotReachable";
}

}  // namespace engine
