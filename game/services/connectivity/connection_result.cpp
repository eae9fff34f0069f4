/*
 * Gives each connectivity result a fixed text equal to its enumerator's name; a value outside the
 * enumeration, possible through a cast, gives "Unknown".
 */
#include "game/services/connectivity/connection_result.h"

namespace ZeoPlugins {

const char* ToString(ConnectionResult result) {
    switch (result) {
        case ConnectionResult::Working: return "Working";
        case ConnectionResult::NetworkCardDisabled: return "NetworkCardDisabled";
        case ConnectionResult::CannotReachInternet: return "CannotReachInternet";
    }
    return "Unknown";
}

}  // namespace ZeoPlugins
