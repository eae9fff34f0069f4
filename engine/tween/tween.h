#pragma once
// A handle to a running tween (see basic_tween.h for what it can do, tweens.h for how
// to make one).
#include "engine/tween/basic_tween.h"

namespace engine {

class Tween : public BasicTween<Tween> {
public:
    using BasicTween::BasicTween;
};

}  // namespace engine
