/*
 * Turns a press on one star into a rating for the whole row. Start gives each star its number and
 * a listener; the listener passes that number to HandleRating, which sets the lights and the count
 * that GetNumStar returns.
 */
#include "game/services/prompts/box5_star.h"

namespace Controllers {

void Box5Star::Start() {
    const engine::Ref<Box5Star> self(this);
    for (size_t i = 0; i < ArrStar.size(); ++i) {
        StarRate* star = ArrStar[i].get();
        // An empty entry still takes up its position: with the second one empty, the third star
        // keeps StarID 3.
        if (!star) continue;
        star->StarID = static_cast<int>(i) + 1;
        if (engine::ui::Button* button = star->button()) {
            const engine::Ref<StarRate> starRef(star);
            button->onClick.Add([self, starRef] {
                Box5Star* row = self.get();
                StarRate* pressed = starRef.get();
                if (row && pressed) row->HandleRating(pressed->StarID);
            });
        }
    }
}

void Box5Star::HandleRating(int id) {
    _numStarRate = 0;
    for (size_t i = 0; i < ArrStar.size(); ++i) {
        StarRate* star = ArrStar[i].get();
        if (!star) continue;
        // i is 0-based and id 1-based, so id 3 lights indexes 0, 1 and 2. An id of 0 lights none.
        if (static_cast<int>(i) < id) {
            star->SetActive();
            ++_numStarRate;
        } else {
            star->SetDisable();
        }
    }
}

void Box5Star::Reset() {
    for (const engine::Ref<StarRate>& ref : ArrStar)
        if (StarRate* star = ref.get()) star->SetDisable();
    _numStarRate = 0;
}

void Box5Star::RemapReferences(const engine::CloneMap& map) {
    for (engine::Ref<StarRate>& star : ArrStar) map.Remap(star);
}

}  // namespace Controllers
