/*
 * Reads the kit's three switches afresh on each call, so a switch changed during the run counts
 * from the next call.
 */
#include "game/debug/debug_access.h"

#include "game/services/connectivity/zeo_const.h"

namespace Controllers {

bool DebugAccess::InGameDebugAllowed() {
    using ZeoPlugins::ZeoCONST;
    return Allows(ZeoCONST::EnableProductBuild(), ZeoCONST::DisableAllDebugMode(), ZeoCONST::DisableInGameDebug());
}

}  // namespace Controllers
