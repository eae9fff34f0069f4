/*
 * Passes the offer reference through the clone map, so that a copied template refers to its own
 * offer.
 */
#include "game/rewards/offer_object.h"

#include "game/rewards/unit_offer.h"

namespace Puzzle {

void OfferObject::RemapReferences(const engine::CloneMap& map) { map.Remap(offer); }

}  // namespace Puzzle
