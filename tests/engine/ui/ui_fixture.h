#pragma once
// A fresh engine with one scaled canvas on the default 1080 x 1920 screen (one canvas
// unit is one pixel), and helpers that drive touch 0 the way the platform does.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace kestrel::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() { canvas = MakeCanvas("Canvas"); }

    static engine::ui::RectTransform* MakeCanvas(std::string name, int sortingOrder = 0) {
        auto* rt = engine::ui::RectTransform::Create(std::move(name));
        rt->gameObject()->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
        rt->gameObject()->AddComponent<engine::ui::CanvasScaler>();
        return rt;
    }

    // An image centred at `centre` (canvas units from the parent's lower-left corner).
    static engine::ui::Image* MakeImage(std::string name, engine::ui::RectTransform* parent, engine::Vector2 centre,
                                        engine::Vector2 size) {
        auto* rt = engine::ui::RectTransform::Create(std::move(name), parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt->gameObject()->AddComponent<engine::ui::Image>();
    }

    void Press(engine::Vector2 p) {
        eng.input().ReportPointer(true, p);
        eng.RunFrames(1);
    }
    void MoveTo(engine::Vector2 p) { Press(p); }
    void Release(engine::Vector2 p) {
        eng.input().ReportPointer(false, p);
        eng.RunFrames(1);
    }
    void Tap(engine::Vector2 p) {
        Press(p);
        Release(p);
    }

    engine::Engine eng;
    engine::ui::RectTransform* canvas = nullptr;
};

}  // namespace kestrel::test
