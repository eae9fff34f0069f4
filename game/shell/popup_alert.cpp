/*
 * Shows a given message in a popup and closes it from its OK button.
 */
#include "game/shell/popup_alert.h"

namespace Controllers {

void PopupAlert::Start() {
    PopupBase::Start();
    // Start adds the handler, so showing the popup repeatedly does not stack more.
    if (BtnOk) BtnOk->onClick.Add([this] { Hide(); });
}

void PopupAlert::Show(const std::string& msg) {
    if (DescText) DescText->SetText(msg);
    PopupBase::Show();
}

void PopupAlert::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(DescText);
    map.Remap(BtnOk);
}

}  // namespace Controllers
