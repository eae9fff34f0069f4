#pragma once
// The kit's connectivity switches. Filled from the common settings when ZeoCommon
// initializes, then replaced by the remote values when the fetch completes; the new
// values apply from the next check. Kept per engine, so a fresh engine starts from the
// values below.
#include <string>
#include <vector>

namespace ZeoPlugins {

class ZeoConfig {
public:
    // Shortest time between two web probes, seconds. Start: 5.
    static float MinIntervalCheckInternetConnection();
    static void SetMinIntervalCheckInternetConnection(float seconds);

    // The addresses probed in parallel. Start: none (they are settings, see CommonSettings).
    static const std::vector<std::string>& DomainsCheckInternet();
    static void SetDomainsCheckInternet(std::vector<std::string> addresses);

    // Run the checks at all. Start: true.
    static bool EnableNetworkReachable();
    static void SetEnableNetworkReachable(bool value);
    // Run the web probe. Start: true.
    static bool EnableInternetConnection();
    static void SetEnableInternetConnection(bool value);
    // Probe interval while the connection works, seconds. Start: 30.
    static int IntervalCheckInternetConnection();
    static void SetIntervalCheckInternetConnection(int seconds);
    // Time-out of one probe request, milliseconds. Start: 10000.
    static int TimeoutCheckInternetConnection();
    static void SetTimeoutCheckInternetConnection(int milliseconds);
};

}  // namespace ZeoPlugins
