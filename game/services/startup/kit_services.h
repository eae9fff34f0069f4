#pragma once
// The outside services the kit's start-up talks to, per engine: the cloud check, push
// messaging, the device platform, the consent service and the remote-configuration
// client. Each is the embedded default unless something (a test, a platform layer) sets
// another before ZeoMOD::Initialize.
#include <memory>

#include "engine/core/engine.h"
#include "game/services/remote_config/i_remote_config_client.h"
#include "game/services/startup/i_cloud_services.h"
#include "game/services/startup/i_consent_information.h"
#include "game/services/startup/i_device_platform.h"
#include "game/services/startup/i_push_messaging.h"

namespace Zeo::MOD {

class KitServices final : public engine::EngineService {
public:
    static ICloudServices& Cloud();
    static IPushMessaging& Push();
    static IDevicePlatform& Device();
    // The local consent service follows `consentFormRequired` of "ModSettingsData".
    static IConsentInformation& Consent();
    // None unless set: ZeoMOD then makes an HttpRemoteConfigClient from the settings.
    static std::shared_ptr<IRemoteConfigClient> RemoteConfigClient();

    static void SetCloud(std::shared_ptr<ICloudServices> cloud);
    static void SetPush(std::shared_ptr<IPushMessaging> push);
    static void SetDevice(std::shared_ptr<IDevicePlatform> device);
    static void SetConsent(std::shared_ptr<IConsentInformation> consent);
    static void SetRemoteConfigClient(std::shared_ptr<IRemoteConfigClient> client);

private:
    static KitServices& Get();
    std::shared_ptr<ICloudServices> cloud_;
    std::shared_ptr<IPushMessaging> push_;
    std::shared_ptr<IDevicePlatform> device_;
    std::shared_ptr<IConsentInformation> consent_;
    std::shared_ptr<IRemoteConfigClient> remoteConfig_;
};

}  // namespace Zeo::MOD
