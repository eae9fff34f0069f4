/*
 * Stores the connectivity switches in one state object per engine, which every getter and setter
 * here reaches through State(). Nothing is cached on the way, so a setter's value is seen by the
 * next read. ZeoCommon reads these values again at each check.
 */
#include "game/services/connectivity/zeo_config.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace ZeoPlugins {
namespace {

// ZeoCommon::ApplySettings overwrites these values except minInterval, which keeps its 5 s unless
// its own setter is called.
struct ZeoConfigState final : engine::EngineService {
    float minInterval = 5;
    std::vector<std::string> domains;
    bool enableNetworkReachable = true;
    bool enableInternetConnection = true;
    int interval = 30;
    int timeoutMs = 10000;
};

ZeoConfigState& State() { return engine::Engine::Current().Service<ZeoConfigState>(); }

}  // namespace

float ZeoConfig::MinIntervalCheckInternetConnection() { return State().minInterval; }
void ZeoConfig::SetMinIntervalCheckInternetConnection(float seconds) { State().minInterval = seconds; }
// Returns a reference into the state, not a copy: a later SetDomainsCheckInternet replaces the
// contents, so don't hold on to its elements across that call.
const std::vector<std::string>& ZeoConfig::DomainsCheckInternet() { return State().domains; }
void ZeoConfig::SetDomainsCheckInternet(std::vector<std::string> addresses) { State().domains = std::move(addresses); }
bool ZeoConfig::EnableNetworkReachable() { return State().enableNetworkReachable; }
void ZeoConfig::SetEnableNetworkReachable(bool value) { State().enableNetworkReachable = value; }
bool ZeoConfig::EnableInternetConnection() { return State().enableInternetConnection; }
void ZeoConfig::SetEnableInternetConnection(bool value) { State().enableInternetConnection = value; }
int ZeoConfig::IntervalCheckInternetConnection() { return State().interval; }
void ZeoConfig::SetIntervalCheckInternetConnection(int seconds) { State().interval = seconds; }
int ZeoConfig::TimeoutCheckInternetConnection() { return State().timeoutMs; }
// A probe without a time-out could hold a cycle for ever.
void ZeoConfig::SetTimeoutCheckInternetConnection(int milliseconds) { State().timeoutMs = std::max(1, milliseconds); }

}  // namespace ZeoPlugins
