#pragma once
// The root of an offer template ("Offers/Melee/Melee 4" ...): it only knows which of
// its children carries the offer. The battle controller places a copy of this root
// under the level's offer anchor.
#include "engine/core/component.h"

namespace Puzzle {

class UnitOffer;

class OfferObject final : public engine::ComponentOf<OfferObject> {
public:
    // The UnitOffer on the template's second child, set when the template is made.
    engine::Ref<UnitOffer> offer;

    UnitOffer* GetOffer() const { return offer.get(); }

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Puzzle
