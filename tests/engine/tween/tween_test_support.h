#pragma once
// Shared by the tween tests: an engine per test and objects to tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"

namespace engine::test {

// A component with a plain value, for tweens of arbitrary properties.
class Dial : public ComponentOf<Dial> {
public:
    float value = 0;
};

class TweenTest : public ::testing::Test {
protected:
    Transform& NewTransform(const char* name = "Moved", Vector3 at = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetLocalPosition(at);
        return go->transform();
    }
    // Runs frames until `done` or the limit; returns the frames run (limit + 1 on failure).
    template <class F>
    int FramesUntil(F&& done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            eng.RunFrames(1);
            if (done()) return i;
        }
        return limit + 1;
    }
    int64_t Frame() const { return Time::frameCount(); }

    Engine eng;
    std::vector<std::string> log;
};

}  // namespace engine::test
