/*
 * Flies a reward across the view in an endless loop and offers its gems in a popup when touched.
 * Flight is the single way to the looping sequence: it builds it paused when there is none and
 * otherwise returns the running one. Show fixes the amount and starts the loop; a touch holds it
 * until the popup's HideCallback plays it on.
 */
#include "game/rewards/lucky_reward.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/common/my_func.h"
#include "game/data/config/game_config.h"
#include "game/data/tables/gem_manager.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"

namespace Puzzle {

// The sequence and the gem amount are left out: a sequence moves one particular transform, so the
// copy has to build its own through Flight.
LuckyReward::LuckyReward(const LuckyReward& other)
    : ComponentOf(other),
      reward(other.reward),
      rewardShadow(other.rewardShadow),
      flightDuration(other.flightDuration),
      from(other.from),
      to(other.to),
      viewFrom(other.viewFrom),
      viewTo(other.viewTo),
      viewDepth(other.viewDepth) {}

void LuckyReward::Awake() { Flight(); }

// The loop has no end of its own and moves this object's transform, so it must be stopped with it.
void LuckyReward::OnDestroy() { _sequence.Kill(); }

engine::Sequence& LuckyReward::Flight() {
    if (_sequence.IsActive()) return _sequence;
    transform().SetPosition(from);
    // Read when the sequence is built; a negative setting counts as no pause.
    const float pause = static_cast<float>(Consts::GameConfig::Instance().delayBetweenRewardWave);
    _sequence = engine::Tweens::NewSequence();
    _sequence.Append(engine::Tweens::Move(transform(), to, flightDuration).SetEase(engine::Ease::Linear))
        .AppendInterval(pause > 0 ? pause : 0)
        .SetLoops(-1)
        .SetTarget(&transform())
        .Pause();
    return _sequence;
}

void LuckyReward::FitToView(const engine::Camera& camera) {
    from = camera.ViewportToWorldPoint({viewFrom.x, viewFrom.y, viewDepth});
    to = camera.ViewportToWorldPoint({viewTo.x, viewTo.y, viewDepth});
    // The sequence holds the end points it was built with, so new ones need a new sequence. It
    // comes back paused even if the old one was running.
    _sequence.Kill();
    Flight();
}

void LuckyReward::Show() {
    gameObject()->SetActive(true);
    const std::optional<int64_t> gem = Data::GemManager::Instance().GetLuckyRewardGem();
    if (!gem) engine::Debug::LogWarning("LuckyReward: no reward row for this level");
    // Without a row the object still flies, with an amount of 0.
    _gemReceive = gem.value_or(0);
    const std::string amount = "+" + MyFunc::FormatMoney(_gemReceive);
    if (reward) reward->SetText(amount);
    if (rewardShadow) rewardShadow->SetText(amount);
    Flight().Restart();
}

void LuckyReward::Pause() { Flight().Pause(); }

void LuckyReward::RestartAndStop() {
    engine::Sequence& flight = Flight();
    // Restarting before pausing puts the object back at `from` and holds it there.
    flight.Restart();
    flight.Pause();
}

void LuckyReward::Stop() { gameObject()->SetActive(false); }

void LuckyReward::OnPointerDown(const engine::PointerEventData& /*event*/) {
    // Looked up at the touch: the main controller may have come after this object was made.
    Controllers::IAppParts* parts = Controllers::IAppParts::Find();
    if (!parts) return;
    Controllers::PopupController* popups = parts->Popups();
    Controllers::PopupLuckyReward* popup = popups ? popups->PopupLuckyReward.get() : nullptr;
    // Leaves before Pause, since without a popup nothing would set the flight going again.
    if (!popup) {
        engine::Debug::LogWarning("LuckyReward: no lucky reward popup");
        return;
    }
    Pause();
    if (auto* audio = Controllers::AudioController::Find()) audio->PlayOneShot(SOUND_TOUCH, 1);
    engine::Ref<LuckyReward> self = this;
    // Plays on from the point of the touch instead of restarting, and does nothing if the object
    // is gone by then.
    popup->HideCallback = [self] {
        if (self) self->Flight().Play();
    };
    popup->Show(_gemReceive);
}

void LuckyReward::RemapReferences(const engine::CloneMap& map) {
    map.Remap(reward);
    map.Remap(rewardShadow);
}

}  // namespace Puzzle
