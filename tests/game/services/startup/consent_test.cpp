// The consent-form flow and the consent test id.
#include "engine/core/time.h"
#include "engine/store/pref_store.h"
#include "game/services/startup/desktop_device_platform.h"
#include "game/services/startup/device_utility.h"
#include "game/services/startup/gdpr_script.h"
#include "game/services/startup/local_consent_information.h"
#include "game/services/startup/zeo_data.h"
#include "tests/game/services/startup/startup_fixture.h"

namespace startup_test {
namespace {

// Counts the calls and answers through posted tasks, so the callbacks run after the call has
// returned. That gap lets a test look at the game while it waits for the service.
struct ScriptedConsent final : IConsentInformation {
    ConsentStatus status = ConsentStatus::Unknown;
    ConsentStatus afterUpdate = ConsentStatus::Required;
    std::optional<std::string> updateError;
    int resets = 0, updates = 0, shows = 0, loads = 0;
    ConsentRequestParameters request;
    void Reset() override { ++resets; }
    ConsentStatus Status() const override { return status; }
    void Update(const ConsentRequestParameters& r, Completed done) override {
        ++updates;
        request = r;
        KitMainThread::Post([this, done = std::move(done)] {
            // The status changes before the callback runs, so the flow sees the new status when it
            // decides about the form.
            status = afterUpdate;
            done(updateError);
        });
    }
    void LoadAndShowConsentFormIfRequired(Completed done) override {
        ++shows;
        KitMainThread::Post([this, done = std::move(done)] {
            status = ConsentStatus::Obtained;
            done(std::nullopt);
        });
    }
    // Reports a load error on each call; the flow must finish regardless.
    void LoadForm(Completed done) override {
        ++loads;
        KitMainThread::Post([done = std::move(done)] { done(std::string("no fill")); });
    }
};

class ConsentTest : public StartupFixture {
protected:
    // Subscribes after StartEngine and before a script is placed, so the first announcement is
    // counted.
    ConsentTest() {
        StartEngine();
        ZeoData::OnGDPRDone().Add([this] { ++done; });
    }
    GDPRScript* Place(bool testDevice = false) {
        auto* script = engine::GameObject::Create("GDPR")->AddComponent<GDPRScript>();
        // Set before the first frame runs, which is when the flow reads it.
        script->enableTestAllDevice = testDevice;
        return script;
    }
    int done = 0;
};

// With the done flag stored, the service is not asked and the time scale stays at 1, but listeners
// still get their announcement.
TEST_F(ConsentTest, ADoneFlowOnlyAnnouncesItself) {
    auto consent = std::make_shared<ScriptedConsent>();
    KitServices::SetConsent(consent);
    ZeoData::SetDoneGDPR(true);
    Place();
    RunFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(consent->updates, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// Being offline announces the end so the game can go on, but leaves the done flag unset; that is
// what makes the flow run again at the next start.
TEST_F(ConsentTest, WithoutInternetTheGameResumesAndTheFlowRunsAgainNextTime) {
    auto consent = std::make_shared<ScriptedConsent>();
    KitServices::SetConsent(consent);
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    Place();
    RunFrames(3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(ZeoData::IsDoneGDPR());
    EXPECT_EQ(consent->updates, 0);
}

TEST_F(ConsentTest, TheFormIsShownWhenRequiredAndTheGameWaitsForIt) {
    auto consent = std::make_shared<ScriptedConsent>();
    KitServices::SetConsent(consent);
    // Asks for a one-time reset: the flow calls Reset on the service and clears the request, as
    // checked below.
    ZeoData::SetResetGDPR();
    auto device = std::make_shared<ScriptedDevice>();
    KitServices::SetDevice(device);
    Place(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "paused while the service answers";
    EXPECT_EQ(consent->resets, 1);
    EXPECT_FALSE(ZeoData::HasResetGDPR());
    EXPECT_FALSE(consent->request.TagForUnderAgeOfConsent);
    EXPECT_EQ(consent->request.Geography, DebugGeography::EEA);
    // The service gets the hashed form of the scripted device's id, not the id itself.
    EXPECT_EQ(consent->request.TestDeviceHashedIds,
              std::vector<std::string>{DeviceUtility::TestDeviceIdOf("android-id-1234")});
    EXPECT_EQ(done, 0);

    // Frames go on while the time scale is 0, so the posted answers for the update and the form
    // can arrive and end the pause.
    RunFrames(3);
    EXPECT_EQ(consent->shows, 1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(ZeoData::IsDoneGDPR());
    EXPECT_EQ(consent->loads, 1);
    EXPECT_TRUE(GDPRScript::CanRequestAds());
    // Further frames must not announce the end again.
    RunFrames(3);
    EXPECT_EQ(done, 1);
}

// The scripted status becomes Required even though the update fails, so it is the error that keeps
// the form from being shown. Unlike the offline case, the flow is stored as done.
TEST_F(ConsentTest, ServiceErrorsStillCompleteTheFlow) {
    auto consent = std::make_shared<ScriptedConsent>();
    consent->updateError = "network unreachable";
    KitServices::SetConsent(consent);
    GDPRScript* script = Place();
    EXPECT_EQ(script->GetDeviceID(), "");
    RunFrames(4);
    // Without the test-device flag the list still has one entry, an empty text.
    EXPECT_EQ(consent->request.TestDeviceHashedIds, std::vector<std::string>{""});
    EXPECT_EQ(consent->shows, 0);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ZeoData::IsDoneGDPR());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ConsentTest, TheLocalServiceNeedsNoFormUnlessTheSettingsAskForOne) {
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required);
        StartEngine();
        done = 0;
        // StartEngine needs a new subscription after it. If the one from the constructor were
        // still attached, done would reach 2.
        ZeoData::OnGDPRDone().Add([this] { ++done; });
        // Written before the script is placed, so the local service finds the setting when the
        // flow asks for the status.
        WriteModSettings(ModSettingsJson({{"consentFormRequired", required}}));
        Place();
        RunFrames(4);
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(ZeoData::IsDoneGDPR());
        EXPECT_EQ(KitServices::Consent().Status(), required ? ConsentStatus::Required : ConsentStatus::NotRequired);
        // Finishing the flow is not the same as consent: with the form required the flow is done,
        // yet the status stays Required and ads may not be requested.
        EXPECT_EQ(GDPRScript::CanRequestAds(), !required);
        // The done flag is stored, and the second round would otherwise take the short path that
        // only announces itself.
        engine::PlayerPrefs::DeleteKey(ZeoData::KEY_DONE_GDPR);
    }
}

// The id is first reduced to ASCII and then hashed. The two bytes of the accented letter become a
// single '?', so that case is the hash of "?".
TEST(DeviceUtilityTest, TestIdsAreUpperCaseMd5OfTheAsciiForm) {
    struct Case {
        const char* deviceId;
        const char* expected;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        // Characters above 127 become one '?' each.
        {"\xC3\xA9", "D1457B72C3FB323A2671125AEF3EAB5D"},
        {"id-\xE2\x82\xAC-\xF0\x9F\x98\x80", "286686286F2869B7426CDE0B3043524D"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceUtility::TestDeviceIdOf(c.deviceId), c.expected) << c.deviceId;
    EXPECT_EQ(DeviceUtility::AsciiBytes("id-\xE2\x82\xAC-\xF0\x9F\x98\x80"), "id-?-?");
    // The literal is split because "\xFFb" would be read as one longer hex escape. 0xFF cannot
    // start a UTF-8 sequence and 0xC3 lacks its second byte, so each gives one '?'.
    EXPECT_EQ(DeviceUtility::AsciiBytes("a\xFF"
                                        "b\xC3"),
              "a?b?")
        << "broken sequences count one '?' per byte";
}

TEST(DeviceUtilityTest, ADesktopUsesTheMachineId) {
    kestrel::test::TempDir dir;
    // The file ends in a newline, which must not become part of the id or of its hash.
    kestrel::test::WriteFile(dir / "machine-id", "0123456789abcdef0123456789abcdef\n");
    engine::Engine eng;
    KitServices::SetDevice(std::make_shared<DesktopDevicePlatform>(dir / "machine-id"));
    EXPECT_EQ(KitServices::Device().DeviceId(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(DeviceUtility::GetTestDeviceId(), DeviceUtility::TestDeviceIdOf("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(KitServices::Device().IsAndroid());
    // A file that cannot be read gives an empty id instead of an error.
    EXPECT_EQ(DesktopDevicePlatform(dir / "missing").DeviceId(), "");
}

}  // namespace
}  // namespace startup_test
