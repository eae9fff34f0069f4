/*
 * Keeps in `_currentGem` the balance the label is heading for, which the label itself may not show
 * yet while a count runs. UpdateGem starts a count towards the wallet and hands over to
 * UpdateGemText at its end, which settles both label and field. UpdateGemImmediately touches the
 * label alone, so a running count overwrites it at its next step.
 */
#include "game/rewards/gem_box.h"

#include "engine/tween/tweens.h"
#include "game/common/my_func.h"
#include "game/data/records/data_manager.h"

namespace Components {

int64_t GemBox::Wallet() { return Puzzle::Data::DataManager::Instance().UserData.Gem(); }

void GemBox::Awake() { _currentGem = Wallet(); }

void GemBox::Write(int64_t value) {
    if (gemValue) gemValue->SetText(Puzzle::MyFunc::FormatMoney(value));
}

void GemBox::UpdateGem(int64_t /*val*/, float duration) {
    // The last target, not the number on screen: if a count from 100 to 150 is cut short with the
    // wallet at 180, the new one starts at 150.
    const int64_t from = _currentGem;
    const int64_t to = Wallet();
    _currentGem = to;
    _sq.Kill();
    engine::Ref<GemBox> self(this);
    _sq = engine::Tweens::Value<int64_t>(from, to, duration,
                                         [self](int64_t value) {
                                             if (self) self->Write(value);
                                         })
              .SetTarget(this)
              .OnComplete([self] {
                  if (!self) return;
                  // The count is over; forget it before UpdateGemText stops "the running one".
                  self->_sq = engine::Tween();
                  // Reads the wallet once more, so a change made during the count without a call
                  // here still reaches the label.
                  self->UpdateGemText();
              });
}

void GemBox::UpdateGemImmediately(int64_t val) { Write(val); }

void GemBox::UpdateGemText() {
    _currentGem = Wallet();
    Write(_currentGem);
    _sq.Kill();
    _sq = engine::Tween();
}

void GemBox::RemapReferences(const engine::CloneMap& map) {
    map.Remap(gemValue);
    for (auto& coin : _listCoinFly) map.Remap(coin);
}

}  // namespace Components
