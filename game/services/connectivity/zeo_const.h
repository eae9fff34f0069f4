#pragma once
// Kit-wide build switches and links, filled from the common settings when ZeoCommon
// initializes. Kept per engine; a fresh engine starts with every switch off and every
// text empty.
#include <string>

namespace ZeoPlugins {

class ZeoCONST {
public:
    static bool EnableProductBuild();
    static void SetEnableProductBuild(bool value);
    // Skip debug shortcuts (the ad service's debug mode).
    static bool DisableAllDebugMode();
    static void SetDisableAllDebugMode(bool value);
    // Silence the kit's debug logging.
    static bool DisableAllDebugLog();
    static void SetDisableAllDebugLog(bool value);
    static bool DisableInGameDebug();
    static void SetDisableInGameDebug(bool value);
    // A developer's run (`kestrel --dev`): the settings' product-build and debug
    // switches are overruled, so the in-game debug tools show. Set before ZeoCommon
    // initializes.
    static bool DeveloperMode();
    static void SetDeveloperMode(bool value);

    static const std::string& PolicyLink();
    static void SetPolicyLink(std::string value);
    static const std::string& TermOfService();
    static void SetTermOfService(std::string value);
    static const std::string& PackageNameIOS();
    static void SetPackageNameIOS(std::string value);
};

}  // namespace ZeoPlugins
