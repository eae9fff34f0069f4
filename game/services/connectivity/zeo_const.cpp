/*
 * Holds the kit-wide switches and links in one ZeoConstState per engine, and gives static access
 * to them. Each getter and setter goes through State(), which asks the current engine for its
 * record, so a value set under one engine is not seen by another.
 */
#include "game/services/connectivity/zeo_const.h"

#include "engine/core/engine.h"

namespace ZeoPlugins {
namespace {

struct ZeoConstState final : engine::EngineService {
    bool enableProductBuild = false;
    bool disableAllDebugMode = false;
    bool disableAllDebugLog = false;
    bool disableInGameDebug = false;
    bool developerMode = false;
    std::string policyLink;
    std::string termOfService;
    std::string packageNameIOS;
};

// The lookup runs again on each call. Don't cache the returned reference in a static: it belongs
// to the engine that was current at that moment.
ZeoConstState& State() { return engine::Engine::Current().Service<ZeoConstState>(); }

}  // namespace

bool ZeoCONST::EnableProductBuild() { return State().enableProductBuild; }
void ZeoCONST::SetEnableProductBuild(bool value) { State().enableProductBuild = value; }
bool ZeoCONST::DisableAllDebugMode() { return State().disableAllDebugMode; }
void ZeoCONST::SetDisableAllDebugMode(bool value) { State().disableAllDebugMode = value; }
bool ZeoCONST::DisableAllDebugLog() { return State().disableAllDebugLog; }
void ZeoCONST::SetDisableAllDebugLog(bool value) { State().disableAllDebugLog = value; }
bool ZeoCONST::DisableInGameDebug() { return State().disableInGameDebug; }
void ZeoCONST::SetDisableInGameDebug(bool value) { State().disableInGameDebug = value; }
// The flag is only stored here. No other accessor consults it, so turning it on leaves the
// switches already stored as they are.
bool ZeoCONST::DeveloperMode() { return State().developerMode; }
void ZeoCONST::SetDeveloperMode(bool value) { State().developerMode = value; }
// Returns a reference into the engine's record, so a later SetPolicyLink changes the text seen
// through it.
const std::string& ZeoCONST::PolicyLink() { return State().policyLink; }
void ZeoCONST::SetPolicyLink(std::string value) { State().policyLink = std::move(value); }
const std::string& ZeoCONST::TermOfService() { return State().termOfService; }
void ZeoCONST::SetTermOfService(std::string value) { State().termOfService = std::move(value); }
const std::string& ZeoCONST::PackageNameIOS() { return State().packageNameIOS; }
void ZeoCONST::SetPackageNameIOS(std::string value) { State().packageNameIOS = std::move(value); }

}  // namespace ZeoPlugins
