/*
 * Connects a button to the policy page. Start adds the click listener, and the address is read
 * again at each click, so one set after the popup was built still works.
 */
#include "game/audio/popup_setting.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/services/connectivity/zeo_const.h"

namespace Controllers {

void PopupSetting::Start() {
    PopupBase::Start();
    // The listener may outlive the popup; through the Ref a late click finds none.
    engine::Ref<PopupSetting> self(this);
    if (BtnRate)
        BtnRate->onClick.Add([self] {
            if (PopupSetting* popup = self.get()) popup->OpenPolicy();
        });
}

void PopupSetting::OpenPolicy() {
    const std::string& link = ZeoPlugins::ZeoCONST::PolicyLink();
    if (link.empty()) {
        engine::Debug::LogWarning("PopupSetting: no privacy-policy address is set");
        return;
    }
    engine::Application::OpenURL(link);
}

void PopupSetting::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(BtnRate);
}

}  // namespace Controllers
