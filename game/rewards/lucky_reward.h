#pragma once
// The lucky reward: a small object carrying a gem amount that flies across the level
// again and again (from `from` to `to` in `flightDuration` seconds, linear, then a
// pause of GameConfig::delayBetweenRewardWave seconds). Touching it pauses the flight
// and opens PopupLuckyReward with the amount; closing the popup resumes the flight.
// The reward controller shows and stops it; it lives for the whole run.
//
// The path is kept inside the level camera's view: FitToView places `from` and `to` at
// the viewport points `viewFrom` and `viewTo`, `viewDepth` in front of the camera, so
// the crossing stays on screen whatever the screen's shape.
//
//   reward->FitToView(*camera); // the path of this level's camera
//   reward->Show();             // active, a new amount, flying from the start
//   reward->RestartAndStop();   // back at the start, paused (a new level)
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/sequence.h"

namespace engine {
class Camera;
}

namespace Puzzle {

class LuckyReward final : public engine::ComponentOf<LuckyReward> {
public:
    static constexpr const char* SOUND_TOUCH = "Audios/LuckyReward";

    engine::Ref<engine::TextMesh> reward;        // "+" and the amount
    engine::Ref<engine::TextMesh> rewardShadow;  // the same text under it (optional)
    float flightDuration = 10;                   // seconds of one crossing
    engine::Vector3 from{0, 0, 0};
    engine::Vector3 to{0, 0, 0};
    // The crossing in viewport terms ((0, 0) bottom-left, (1, 1) top-right), and its
    // distance in front of the camera in world units.
    engine::Vector2 viewFrom{0.2f, 0.62f};
    engine::Vector2 viewTo{0.8f, 0.62f};
    float viewDepth = 7;

    // Moves `from` and `to` onto the camera's view and builds the flight again, paused
    // at its start.
    void FitToView(const engine::Camera& camera);

    // Activates the object, draws a new amount (GemManager::GetLuckyRewardGem) and
    // restarts the flight from its beginning.
    void Show();
    void Pause();
    // Back to the beginning of the flight, paused.
    void RestartAndStop();
    // Deactivates the object.
    void Stop();

    int64_t gemReceive() const { return _gemReceive; }
    const engine::Sequence& flight() const { return _sequence; }

    void Awake() override;
    void OnDestroy() override;
    // Only with a main controller: pause, play the sound, open the popup.
    void OnPointerDown(const engine::PointerEventData& event) override;
    void RemapReferences(const engine::CloneMap& map) override;

    LuckyReward() = default;
    // A copy builds its own flight.
    LuckyReward(const LuckyReward& other);

private:
    // Builds the flight the first time it is needed: at `from`, paused.
    engine::Sequence& Flight();

    engine::Sequence _sequence;
    int64_t _gemReceive = 0;
};

}  // namespace Puzzle
