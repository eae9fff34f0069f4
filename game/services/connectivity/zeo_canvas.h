#pragma once
// The kit's overlay canvas (instantiated from the template "ZeoPluginCanvas" under
// ZeoCommon): the loading veil and the no-video toast, drawn above the game's UI.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/services/connectivity/toast_no_video.h"
#include "game/services/connectivity/zeo_popup_loading.h"

namespace ZeoPlugins {

class ZeoCanvas final : public engine::ComponentOf<ZeoCanvas> {
public:
    // Above every game canvas.
    static constexpr int SORTING_ORDER = 30000;

    engine::Ref<ZeoPopupLoading> PopupLoading;
    engine::Ref<ToastNoVideo> goToastNoVideo;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ZeoPlugins
