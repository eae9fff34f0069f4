// The notification-permission step at the end of the start-up.
#include <algorithm>

#include "game/services/startup/zeo_data.h"
#include "tests/game/services/startup/startup_fixture.h"

namespace startup_test {
namespace {

using NotificationPermissionTest = StartupFixture;

// Looks for an exact name anywhere in the list; order and repeats do not matter here.
bool Has(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

// Each case is run twice on one data folder. The first run makes the decision and stores it, and
// the second must find it and not ask again.
TEST_F(NotificationPermissionTest, OnlyAndroid13AndLaterIsAskedAndEveryInstallDecidesOnce) {
    struct Case {
        const char* name;
        bool switchOn;
        std::optional<int> androidSdk;  // none: this desktop
        bool grant;
        // flagSet is whether the decision is stored after a run, and asked whether the system
        // prompt was requested. They differ on a desktop and on Android 12, where the matter is
        // settled without a prompt.
        bool flagSet, asked;
        // Null where nothing is asked; both texts are read just for a run that expects a prompt.
        const char* answerEvent;
        const char* answerLog;
    };
    // The switch being off stores nothing, so the question stays open for a later run. The pair 32
    // and 33 pins the boundary: at 32 the flag is stored silently, at 33 the prompt appears.
    const Case cases[] = {
        {"switch off", false, std::nullopt, true, false, false, nullptr, nullptr},
        {"desktop", true, std::nullopt, true, true, false, nullptr, nullptr},
        {"android 12", true, 32, true, true, false, nullptr, nullptr},
        {"android 13 granted", true, 33, true, true, true, "allow_access_click",
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted ++"},
        {"android 14 denied", true, 34, false, true, true, "not_allow_click",
         "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied ++"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteModSettings(ModSettingsJson({{"notificationPermissionsAndroid", c.switchOn}}));
        // Made once per case and outside the inner loop, so the second run sees what the first one
        // stored while the next case starts empty.
        kestrel::test::TempDir runData;
        for (int run = 0; run < 2; ++run) {
            eng.reset();
            // StartEngine is not used here because it opens the fixture's own data folder, which
            // would carry the stored decision from one case to the next.
            eng.emplace(engine::EngineOptions{5, runData.str()});
            cloud = std::make_shared<RecordingCloud>();
            ZeoAnalytics::Instance().SetCloudService(cloud);
            auto device = std::make_shared<ScriptedDevice>();
            // Without an SDK level the device is not registered, so the kit keeps its desktop
            // platform.
            if (c.androidSdk) {
                device->sdk = *c.androidSdk;
                device->grant = c.grant;
                KitServices::SetDevice(device);
            }
            log.Clear();
            ZeoMOD::Initialize();
            RunFrames(5);
            EXPECT_EQ(ZeoData::IsRequestPermissionAndroid13(), c.flagSet);
            // For "android 13 granted" this expects one request in run 0 and none in run 1, while
            // the stored flag is expected after both.
            const bool askedNow = run == 0 && c.asked;
            EXPECT_EQ(device->requested.size(), askedNow ? 1u : 0u) << "run " << run;
            EXPECT_EQ(Has(cloud->events, "permission_view"), askedNow);
            if (askedNow) {
                EXPECT_EQ(device->requested[0], "android.permission.POST_NOTIFICATIONS");
                EXPECT_TRUE(Has(cloud->events, c.answerEvent));
                EXPECT_TRUE(log.Contains(c.answerLog));
            }
        }
    }
}

}  // namespace
}  // namespace startup_test
