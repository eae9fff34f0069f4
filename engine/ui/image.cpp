/*
 * Keeps the fill amount in range: 1.5 is stored as 1.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine::ui
