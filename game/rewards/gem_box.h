#pragma once
// The HUD's gem counter. Its label counts to the wallet (`UserData.Gem`): whatever
// value a call passes, the target of a count is always the balance at that moment, so
// several gem changes during a count end on the right number.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Components {

class GemBox final : public engine::ComponentOf<GemBox> {
public:
    engine::Ref<engine::ui::Text> gemValue;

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

    engine::Tween _sq;
    int64_t _currentGem = 0;
    std::vector<engine::Ref<engine::GameObject>> _listCoinFly;  // kept empty
};

}  // namespace Components
