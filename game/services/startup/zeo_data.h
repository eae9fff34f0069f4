#pragma once
// The kit's small consent and permission record, every value in the preference store:
// "ZeoDoneGDPR" (1 once the consent flow has completed), "ZeoResetGDPR" (present: reset
// the stored consent at the next start) and "requestPermissionAndroid13" (1 once the
// notification permission has been asked for, or skipped for good).
#include "engine/core/event.h"

namespace Zeo::MOD {

class ZeoData {
public:
    static constexpr const char* KEY_DONE_GDPR = "ZeoDoneGDPR";
    static constexpr const char* KEY_RESET_GDPR = "ZeoResetGDPR";
    static constexpr const char* KEY_REQUEST_PERMISSION_ANDROID_13 = "requestPermissionAndroid13";

    // Raised when the consent flow ends (per engine).
    static engine::Event<>& OnGDPRDone();

    static bool IsDoneGDPR();
    static void SetDoneGDPR(bool done);
    static bool HasResetGDPR();
    static void SetResetGDPR();
    static void ClearResetGDPR();
    static bool IsRequestPermissionAndroid13();
    static void SetRequestPermissionAndroid13(bool asked);
};

}  // namespace Zeo::MOD
