/*
 * Keeps one slot per outside service in an engine-owned object, and fills an empty slot with the
 * local default on first use. The remote-configuration slot is the exception: it is handed out as
 * it is, possibly null. The other getters return plain references, so replacing a service can
 * leave an earlier reference dangling unless something else still owns the old object.
 */
#include "game/services/startup/kit_services.h"

#include "game/services/startup/desktop_device_platform.h"
#include "game/services/startup/local_cloud_services.h"
#include "game/services/startup/local_consent_information.h"
#include "game/services/startup/local_push_messaging.h"
#include "game/services/startup/mod_settings.h"

namespace Zeo::MOD {

KitServices& KitServices::Get() { return engine::Engine::Current().Service<KitServices>(); }

ICloudServices& KitServices::Cloud() {
    auto& self = Get();
    if (!self.cloud_) self.cloud_ = std::make_shared<LocalCloudServices>();
    return *self.cloud_;
}

IPushMessaging& KitServices::Push() {
    auto& self = Get();
    if (!self.push_) self.push_ = std::make_shared<LocalPushMessaging>();
    return *self.push_;
}

IDevicePlatform& KitServices::Device() {
    auto& self = Get();
    if (!self.device_) self.device_ = std::make_shared<DesktopDevicePlatform>();
    return *self.device_;
}

IConsentInformation& KitServices::Consent() {
    auto& self = Get();
    if (!self.consent_) {
        // The settings are consulted only when the default is built, and that answer is kept;
        // without settings, no form is required.
        const auto settings = ModSettings::Load();
        self.consent_ = std::make_shared<LocalConsentInformation>(settings && settings->consentFormRequired);
    }
    return *self.consent_;
}

std::shared_ptr<IRemoteConfigClient> KitServices::RemoteConfigClient() { return Get().remoteConfig_; }

// Passing null empties the slot, so the next Cloud() call builds a new default. Push, device and
// consent behave alike.
void KitServices::SetCloud(std::shared_ptr<ICloudServices> cloud) { Get().cloud_ = std::move(cloud); }
void KitServices::SetPush(std::shared_ptr<IPushMessaging> push) { Get().push_ = std::move(push); }
void KitServices::SetDevice(std::shared_ptr<IDevicePlatform> device) { Get().device_ = std::move(device); }
void KitServices::SetConsent(std::shared_ptr<IConsentInformation> consent) { Get().consent_ = std::move(consent); }
void KitServices::SetRemoteConfigClient(std::shared_ptr<IRemoteConfigClient> client) {
    Get().remoteConfig_ = std::move(client);
}

}  // namespace Zeo::MOD
