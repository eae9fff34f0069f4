// No secret reaches a log line or a stored file: the remote configuration's bearer
// token and the user, password, query and fragment of its address, whether they come
// from the kit's settings asset or the environment, through a fetch that succeeds, one
// the server fails and one that cannot connect, with every debug switch on.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/pref_store.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "tests/game/services/remote_config/http_test_server.h"
#include "tests/game/services/startup/startup_fixture.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToken = "TOKENSECRET-8f3a";
const char* const kSecrets[] = {kToken, "PASSWORDSECRET", "QUERYSECRET", "FRAGSECRET", "Bearer"};

class SecretsInLogsTest : public StartupFixture {
protected:
    // `base` is "http://127.0.0.1:PORT"; the user and password go in front of the host.
    static std::string SecretAddress(const std::string& base, const std::string& path) {
        return "http://kituser:PASSWORDSECRET@" + base.substr(std::string("http://").size()) + path +
               "?key=QUERYSECRET&x=1#FRAGSECRET";
    }
    void StartKit() {
        StartEngine();
        ZeoMOD::Initialize();
        ASSERT_TRUE(PumpUntil([] { return ZeoMOD::RemoteConfig().IsFetchDone; }));
        RunFrames(180);  // the delayed second read and the rest of the start-up
        engine::PlayerPrefs::Save();
    }
    void ExpectNoSecretAnywhere() {
        for (const auto& line : log.lines())
            for (const char* secret : kSecrets)
                EXPECT_EQ(line.text.find(secret), std::string::npos) << "logged: " << line.text;
        for (const auto& entry : fs::recursive_directory_iterator(data.path())) {
            if (!entry.is_regular_file()) continue;
            const std::string text = kestrel::test::ReadFile(entry.path());
            for (const char* secret : kSecrets)
                EXPECT_EQ(text.find(secret), std::string::npos) << "stored in " << entry.path();
        }
    }
};

TEST_F(SecretsInLogsTest, TheTokenAndTheAddressSecretsFromTheSettingsAssetStayOutOfLogsAndFiles) {
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        kestrel::test::HttpTestServer server;
        server.Answer("/config", status, R"({"video_free_unit": "False"})");
        server.Start();
        WriteModSettings(ModSettingsJson(
            {{"remoteConfigUrl", SecretAddress(server.Url(""), "/config")}, {"remoteConfigToken", kToken}}));
        log.Clear();
        StartKit();
        ASSERT_FALSE(server.requests().empty()) << "the fetch went out";
        EXPECT_EQ(server.requests().front().authorization, std::string("Bearer ") + kToken)
            << "the token travels only in its header";
        if (status != 200) {
            EXPECT_TRUE(log.Contains("127.0.0.1")) << "the failure names the address";
        }
        ExpectNoSecretAnywhere();
    }
}

TEST_F(SecretsInLogsTest, TheTokenFromTheEnvironmentStaysOutOfLogsWhenTheServerCannotBeReached) {
    // A port nothing listens on: the fetch fails at once and the failure is logged.
    setenv("KESTREL_REMOTE_CONFIG_URL", SecretAddress("http://127.0.0.1:9", "/config").c_str(), 1);
    setenv("KESTREL_REMOTE_CONFIG_TOKEN", kToken, 1);
    StartKit();
    EXPECT_TRUE(log.Contains("127.0.0.1:9")) << "the failure names the address";
    ExpectNoSecretAnywhere();
}

}  // namespace
}  // namespace startup_test
