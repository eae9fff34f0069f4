/*
 * Moves one transform with endless tweens, either tapping or dragging. Both motions begin in
 * Restart, which shows the hand, stops its previous tween and sets the starting point, so a new
 * motion replaces the old one.
 */
#include "game/tutorial/tutorial_hand.h"

#include "engine/tween/tweens.h"

namespace Tutorial {

void TutorialHand::Hide() { gameObject()->SetActive(false); }

bool TutorialHand::shown() const { return gameObject()->activeInHierarchy(); }

void TutorialHand::Restart(const engine::Vector3& position) {
    gameObject()->SetActive(true);
    // Over whatever its canvas gained since it was built.
    transform().SetAsLastSibling();
    engine::Tweens::Kill(&transform());
    transform().SetPosition(position);
    _pointedAt = position;
}

void TutorialHand::SuggestClickTarget(const engine::Vector3& position) {
    Restart(position);
    _wayPoints.clear();
    // From y 300 the hand goes to 280 and back, 0.6 s for the round trip.
    engine::Tweens::MoveY(transform(), position.y - TAP_DISTANCE, TAP_DURATION)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialHand::ShowTutorial(const std::vector<engine::Vector3>& wayPoints) {
    // An empty path leaves the hand as it was; front() below needs a point.
    if (wayPoints.empty()) return;
    Restart(wayPoints.front());
    _wayPoints = wayPoints;
    engine::Tweens::Path(transform(), wayPoints, DRAG_DURATION)
        .SetEase(engine::Ease::OutSine)
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace Tutorial
