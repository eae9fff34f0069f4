#pragma once
// The template "ZeoPluginCanvas": a screen-space canvas with a ZeoCanvas, the loading
// veil "PopupLoading" (shade, "IconAds", "LoadingText") and the toast "ToastNoVideo"
// ("Background" with its "Text"), both inactive. Built once per engine and handed out
// for Instantiate.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace ZeoPlugins {

class ZeoCanvasTemplate final : public engine::EngineService {
public:
    static constexpr const char* PATH = "ZeoPluginCanvas";

    // The template at `path`; none for any other path.
    static const engine::GameObject* Load(std::string_view path);

private:
    static engine::GameObject* Build();
    engine::Ref<engine::GameObject> template_;
};

}  // namespace ZeoPlugins
