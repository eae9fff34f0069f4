/*
 * Counts the gem label to the wallet's balance and, on a gain, throws gem images at the icon.
 * UpdateGem is the animated path: it reads the balance, launches the gems and replaces any running
 * count, whose completion ends in UpdateGemText and so in a fresh look at the wallet. The flights
 * run apart from the count and report back through Land.
 */
#include "game/rewards/gem_box.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/common/my_func.h"
#include "game/data/records/data_manager.h"

namespace Components {

int64_t GemBox::Wallet() { return Puzzle::Data::DataManager::Instance().UserData.Gem(); }

// Starting from the balance makes the first UpdateGem count only what has changed since.
void GemBox::Awake() { _currentGem = Wallet(); }

void GemBox::Write(int64_t value) {
    if (gemValue) gemValue->SetText(Puzzle::MyFunc::FormatMoney(value));
}

int GemBox::FlyCount(int64_t amount) {
    // Also keeps zero and negative values away from log10.
    if (amount <= 0) return 0;
    // One more gem for every tenfold of the gain.
    const int extra = static_cast<int>(std::floor(std::log10(static_cast<double>(amount))));
    // A gain of 1000 gives 3 + 3 = 6 gems; from 10,000,000 on, 3 + 7 reaches the limit of 10.
    return std::clamp(FLY_MIN + extra, FLY_MIN, FLY_MAX);
}

void GemBox::FlyGems(int count) {
    engine::ui::Image* icon = gemIcon.get();
    // With the icon unset or hidden nothing flies, but the label still counts.
    if (!icon || count <= 0 || !icon->gameObject()->activeInHierarchy()) return;
    engine::ui::RectTransform* layer = flyLayer.get();
    if (!layer) layer = engine::ui::RectTransform::Of(icon->transform().parent()->gameObject());
    engine::ui::Canvas* canvas = icon->canvas();
    if (!layer || !canvas) return;
    const engine::Vector3 target = icon->transform().position();
    const engine::Vector3 centre = canvas->rootCanvas()->transform().position();
    const engine::Vector2 size = icon->rectTransform()->sizeDelta();
    const float spread = size.x * 1.6f;
    engine::Ref<GemBox> self(this);
    for (int i = 0; i < count; ++i) {
        engine::ui::RectTransform* rt = engine::ui::RectTransform::Create("FlyGem", layer);
        rt->PinTo({0.5f, 0.5f}, size);
        auto* gem = rt->gameObject()->AddComponent<engine::ui::Image>();
        gem->SetColor(icon->color());
        gem->SetSprite(icon->sprite());
        gem->SetShape(icon->shape());
        gem->SetKeepProportions(icon->keepProportions());
        // The images cross the screen, so they must not catch touches meant for what lies under
        // them.
        gem->SetRaycastTarget(false);
        engine::Transform& tf = rt->transform();
        tf.SetLocalRotation(icon->transform().localRotation());
        // A burst around the middle (golden-angle spiral: even, and no dice thrown).
        const float angle = 2.39996f * static_cast<float>(i);
        // The square root spreads the gems evenly over the disc: with four gems the radii are 0.5,
        // 0.71, 0.87 and 1 times the spread.
        const float radius = spread * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(count));
        tf.SetPosition(centre + engine::Vector3(std::cos(angle) * radius, std::sin(angle) * radius, 0));
        tf.SetLocalScale({0.2f, 0.2f, 1});
        ++_flying;
        const engine::Ref<engine::GameObject> ref(rt->gameObject());
        engine::Tweens::Scale(tf, {1, 1, 1}, 0.15f).SetEase(engine::Ease::OutBack).SetUpdate(true);
        // The delay lets a gem finish its 0.15 s of growing before it leaves. The last of ten
        // starts at 0.15 + 9 x 0.05 = 0.6 s and lands at 1.05 s.
        engine::Tweens::Move(tf, target, FLY_TIME)
            .SetDelay(0.15f + FLY_STAGGER * static_cast<float>(i))
            .SetEase(engine::Ease::InQuad)
            .SetUpdate(true)
            .OnComplete([self, ref] {
                // The image is destroyed even when the box is already gone; only a living box is
                // told of the landing.
                if (ref) engine::Destroy(ref.get());
                if (self) self->Land();
            });
    }
}

void GemBox::Land() {
    _flying = std::max(0, _flying - 1);
    engine::ui::Image* icon = gemIcon.get();
    if (!icon) return;
    engine::Transform& tf = icon->transform();
    // Gems land 0.05 s apart but a punch lasts 0.18 s, so the running punch is ended and the scale
    // reset, or each punch would start from a distorted icon.
    engine::Tweens::Kill(&tf);
    tf.SetLocalScale({1, 1, 1});
    engine::Tweens::PunchScale(tf, {0.25f, 0.25f, 0}, 0.18f, 4, 1).SetUpdate(true);
}

void GemBox::UpdateGem(int64_t /*val*/, float duration) {
    const int64_t from = _currentGem;
    const int64_t to = Wallet();
    // Set at once, not when the count ends: if a count from 100 to 150 is interrupted at a balance
    // of 180, the next one runs from 150 to 180.
    _currentGem = to;
    if (to > from) FlyGems(FlyCount(to - from));
    // Two counts running together would both write the label.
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
                  self->UpdateGemText();
              });
}

// Changes the label alone; the start value of the next count stays as it was.
void GemBox::UpdateGemImmediately(int64_t val) { Write(val); }

void GemBox::UpdateGemText() {
    _currentGem = Wallet();
    Write(_currentGem);
    _sq.Kill();
    _sq = engine::Tween();
}

void GemBox::RemapReferences(const engine::CloneMap& map) {
    map.Remap(gemValue);
    map.Remap(gemIcon);
    map.Remap(flyLayer);
    for (auto& coin : _listCoinFly) map.Remap(coin);
}

}  // namespace Components
