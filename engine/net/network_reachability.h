#pragma once
// Whether the device can reach a network at all, read from the operating system's
// interfaces: any interface that is up, is not loopback and has an address. Mobile
// data interfaces (rmnet*, wwan*, ccmni*, pdp*) count as the carrier's network.
// It says nothing about the internet behind it; probe an address for that.
#include <optional>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Reachability {
public:
    // The override when one is set, otherwise the interfaces.
    static NetworkReachability internetReachability();
    static NetworkReachability FromInterfaces();

    // Tests and the headless harness fix the answer; `std::nullopt` returns to the OS.
    static void SetOverride(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> Override();
};

const char* ToString(NetworkReachability value);

}  // namespace engine
