/*
 * Follows a number counting up in a text label, by looking at the label at chosen frames, and
 * checks that the count survives the loss of its label.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/common/my_func.h"

using namespace engine;

TEST(TweenNumberTest, WaitsHalfASecondCountsAndEndsOnTheExactAmount) {
    Engine eng;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto* text = GameObject::Create("gemEarnInLevelText", &canvas->transform())->AddComponent<ui::Text>();
    text->SetText("start");
    Puzzle::MyFunc::TweenNumber(0, 2500, text, "+", 0.5f);
    eng.RunFrames(20);  // inside the delay
    EXPECT_EQ(text->text(), "start");
    // 40 frames are 0.67 s, inside the count from 0.5 to 1 s.
    eng.RunFrames(20);  // counting
    EXPECT_NE(text->text(), "start");
    EXPECT_EQ(text->text().substr(0, 1), "+");
    eng.RunFrames(30);
    EXPECT_EQ(text->text(), "+2.5K");
}

TEST(TweenNumberTest, StopsQuietlyWhenTheTextIsDestroyed) {
    Engine eng;
    auto* go = GameObject::Create("Label");
    auto* text = go->AddComponent<ui::Text>();
    Puzzle::MyFunc::TweenNumber(10, 20, text, "", 0.2f);
    // 0.58 s, so the label is destroyed in the middle of the count.
    eng.RunFrames(35);
    Destroy(go);
    eng.RunFrames(30);
    SUCCEED();
}
