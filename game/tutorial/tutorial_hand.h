#pragma once
// The pointing hand of the tutorials: a picture in the screen-space overlay whose
// transform position is the point it shows (screen pixels). Shown and hidden by
// activating its object.
//
//   SuggestClickTarget(p)  a tapping motion at p: 20 units down and back, 0.3 s each
//                          way, linear, forever
//   ShowTutorial(points)   a dragging motion: from the first point along the straight
//                          lines through all of them in 1.5 s (OutSine), then again
//                          from the first point, forever
//
// Tools and tests read what the hand shows through pointedAt() and wayPoints().
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Tutorial {

class TutorialHand final : public engine::ComponentOf<TutorialHand> {
public:
    static constexpr float TAP_DISTANCE = 20;
    static constexpr float TAP_DURATION = 0.3f;
    static constexpr float DRAG_DURATION = 1.5f;

    void Hide();
    void SuggestClickTarget(const engine::Vector3& position);
    void ShowTutorial(const std::vector<engine::Vector3>& wayPoints);

    // The hand's object is active.
    bool shown() const;
    // The point of the last tapping motion, or the first point of the last drag path.
    const engine::Vector3& pointedAt() const { return _pointedAt; }
    // The points of the last drag path; empty while the hand taps.
    const std::vector<engine::Vector3>& wayPoints() const { return _wayPoints; }

private:
    void Restart(const engine::Vector3& position);

    engine::Vector3 _pointedAt{0, 0, 0};
    std::vector<engine::Vector3> _wayPoints;
};

}  // namespace Tutorial
