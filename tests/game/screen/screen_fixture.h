/*
 * Tests drive the UI through element names: each press or release looks the element up, reports
 * the pointer at its centre and runs one frame, so the screen has reacted when the call returns.
 */
#pragma once
// A fresh engine with one root canvas on the 1080 x 1920 reference layout, and a finger
// that presses and releases on UI elements by name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_locator.h"
#include "game/shell/shell_ui.h"

namespace kestrel::test {

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { canvas = Controllers::ShellUi::Canvas("Canvas", 0); }

    engine::ui::Button* MakeButton(const std::string& name) {
        return Controllers::ShellUi::PushButton(name, canvas, "OK", {300, 120}, {0, 0},
                                                Controllers::ShellUi::Palette::Accept());
    }
    engine::Vector2 CenterOf(const std::string& name) {
        auto info = engine::ui::UiLocator::Find(name);
        // A missing element fails the test here but still gives (0, 0), since an ASSERT can't be
        // used in a function that returns a value.
        EXPECT_TRUE(info && info->visible) << name;
        return info ? info->center : engine::Vector2{0, 0};
    }
    void Press(const std::string& name) {
        eng.input().ReportPointer(true, CenterOf(name));
        eng.RunFrames(1);
    }
    void Release(const std::string& name) {
        // The lookup is repeated, so an element that its own press hides fails the visibility
        // check.
        eng.input().ReportPointer(false, CenterOf(name));
        eng.RunFrames(1);
    }
    void Frames(int n) { eng.RunFrames(n); }
    // Rounds to whole frames at 60 per second: 0.5 s is 30 frames.
    void Seconds(float s) { eng.RunFrames(static_cast<int>(std::lround(s * 60))); }

    engine::Engine eng;
    engine::ui::RectTransform* canvas = nullptr;
};

}  // namespace kestrel::test
