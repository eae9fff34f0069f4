/*
 * Reduces an address to its loggable parts by copying the scheme, cutting the tail, and then
 * dropping the user part ahead of the host.
 */
#include "game/services/connectivity/safe_address.h"

namespace ZeoPlugins {

std::string SafeAddress(std::string_view address) {
    std::string_view rest = address;
    std::string out;
    if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        out = std::string(rest.substr(0, scheme + 3));
        rest.remove_prefix(scheme + 3);
    }
    // Cutting before the path is sought keeps a slash inside a query from counting as the path
    // start: "host?u=/a" becomes "host".
    const size_t cut = rest.find_first_of("?#");
    if (cut != std::string_view::npos) rest = rest.substr(0, cut);
    const size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    out += authority;
    if (pathStart != std::string_view::npos) out += rest.substr(pathStart);
    return out;
}

}  // namespace ZeoPlugins
