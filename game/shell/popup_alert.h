#pragma once
// A message with one OK button. The player meets only these fixed messages; a second
// alert replaces the text of the first in the same popup.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screen/popup_base.h"

namespace Controllers {

class PopupAlert final : public engine::ComponentOf<PopupAlert, PopupBase> {
public:
    static constexpr const char* NOT_ENOUGH_MONEY = "Not enough money";
    static constexpr const char* NO_MORE_SPACE_LEFT = "No more space left";
    static constexpr const char* CANT_RECEIVE_FREE_UNIT = "Can't receive free unit";
    static constexpr const char* CANT_BUY_MORE_UNIT = "Can't buy more unit";

    engine::Ref<engine::ui::Text> DescText;
    engine::Ref<engine::ui::Button> BtnOk;

    using PopupBase::Show;
    // DescText = msg, then the base show.
    void Show(const std::string& msg);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Controllers
