#pragma once
// "No internet connection" with an OK button. Open while `GameInfo.IsPopupNoInternetShow`
// is set, so the level scene manager's network watch does not open it again meanwhile.
// OK hides it and asks the level scene manager to test the connection again, which
// reopens it while the device still has no network.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupNoInternet final : public engine::ComponentOf<PopupNoInternet, PopupBase> {
public:
    static constexpr const char* MESSAGE = "No internet connection";

    engine::Ref<engine::ui::Button> BtnOk;

    void Show() override;
    void Hide() override;
    // The OK button's action.
    void OnOk();

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
