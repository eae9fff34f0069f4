#pragma once
// The browser backend: the game on the page's canvas through WebGL 2, one engine frame
// per browser frame (requestAnimationFrame) on the real clock. The canvas fills the
// size the page gives it at the screen's pixel density; the game plays in the portrait
// area of it (WindowRenderer::PlayAreaFor) with the surround beside it. Mouse and touch
// (the first finger down) become touch 0; hiding the page pauses the game and saves.
//
// For the page's tests, the module exports kestrel_locate (where a UI element is on the
// canvas, in CSS pixels), kestrel_records (the records as stored), kestrel_run_script
// (a headless script, run in fixed frames) and kestrel_frame_count.
#include <string>

#include "engine/platform/headless/script_runner.h"

namespace engine::web {

struct WebOptions {
    std::string canvas = "#canvas";
    std::string firstScene;
};

// Starts the frames and returns; they run until the page goes. False (logged) when the
// canvas has no WebGL 2.
bool RunInBrowser(const WebOptions& options, headless::ScriptHooks hooks);

}  // namespace engine::web
