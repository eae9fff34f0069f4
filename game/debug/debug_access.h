#pragma once
// Whether the developer tools may show: never in a product build, and not while the
// service kit's switches turn debugging off (all of it, or the in-game tool). The
// switches are read from the kit's common settings when ZeoCommon starts; before that
// they are all off.
namespace Controllers {

class DebugAccess {
public:
    static bool Allows(bool enableProductBuild, bool disableAllDebugMode, bool disableInGameDebug) {
        return !enableProductBuild && !disableAllDebugMode && !disableInGameDebug;
    }
    // The kit's switches now.
    static bool InGameDebugAllowed();
};

}  // namespace Controllers
