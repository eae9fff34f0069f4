/*
 * Keeps the reporting details of three networks in a switch, each row in the order of the struct's
 * fields. Other ids, including -1 for an unknown name, get the member defaults.
 */
#include "game/services/analytics/ad_revenue_network.h"

namespace Zeo::MOD {

AdRevenueNetwork AdRevenueNetwork::For(int32_t networkId) {
    switch (networkId) {
        case 0: return {0, "AdNetwork0", "ad_network0_impression", "ad_network0_sdk", false};
        case 6: return {6, "AdNetwork6", "ad_network6_impression", "ad_network6_mediation_sdk", true};
        case 9: return {9, "AdNetwork9", "ad_network9_impression", "ad_network9_sdk", true};
        default: return {};
    }
}

}  // namespace Zeo::MOD
