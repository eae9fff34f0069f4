#pragma once
// The HUD's gem counter. Its label counts to the wallet (`UserData.Gem`): whatever
// value a call passes, the target of a count is always the balance at that moment, so
// several gem changes during a count end on the right number.
//
// A gain that the player sees (a gem box with its `gemIcon`) also sends gems flying
// from the middle of the screen into the icon while the label counts: a few for a small
// gain, up to FLY_MAX, one after another, each giving the icon a small punch as it
// lands. They fly on the `flyLayer` (a canvas drawn over the popups) on unscaled time.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Components {

class GemBox final : public engine::ComponentOf<GemBox> {
public:
    static constexpr int FLY_MIN = 3;
    static constexpr int FLY_MAX = 10;
    static constexpr float FLY_TIME = 0.45f;
    static constexpr float FLY_STAGGER = 0.05f;

    engine::Ref<engine::ui::Text> gemValue;
    engine::Ref<engine::ui::Image> gemIcon;           // where flying gems land; none: no flight
    engine::Ref<engine::ui::RectTransform> flyLayer;  // what they fly on (the icon's parent when unset)

    // How many gems fly for a gain of `amount` (none for a loss).
    static int FlyCount(int64_t amount);
    // Gems in the air now.
    int flyingCount() const { return _flying; }

    // Counts the label from the value it last counted to up (or down) to the wallet over
    // `duration` seconds; `val` is not used.
    void UpdateGem(int64_t val, float duration);
    // Label = FormatMoney(val) at once.
    void UpdateGemImmediately(int64_t val);
    // Label = the wallet; stops a running count.
    void UpdateGemText();

    int64_t currentGem() const { return _currentGem; }
    bool isCounting() const { return _sq.IsActive(); }

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    static int64_t Wallet();
    void Write(int64_t value);
    void FlyGems(int count);
    void Land();

    engine::Tween _sq;
    int64_t _currentGem = 0;
    int _flying = 0;
    std::vector<engine::Ref<engine::GameObject>> _listCoinFly;  // kept empty
};

}  // namespace Components
