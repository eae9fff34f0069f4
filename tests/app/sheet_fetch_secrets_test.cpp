// The sheet-data fetches (the designers' `kestrel data pull`, and the asset's own
// refresh) log the address they ask, never the spreadsheet id, key, user or password
// it carries, whether the service answers or cannot be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "game/data/gdl/gdl_fetch_request_async.h"
#include "game/data/gdl/gdl_fetch_request_sync.h"
#include "game/data/gdl/gdl_request_address.h"
#include "tests/game/services/remote_config/http_test_server.h"

namespace {

using Lib::Gridlo::GDLFetchRequestAsync;
using Lib::Gridlo::GDLFetchRequestSync;

const char* const kSecrets[] = {"SHEETSECRET", "PASSWORDSECRET", "QUERYSECRET"};

struct Caller final : engine::ComponentOf<Caller> {};

// The address the asset builds, with credentials and a key in front of and after it.
std::string SecretAddress(const std::string& base) {
    const std::string server =
        "http://sheets:PASSWORDSECRET@" + base.substr(std::string("http://").size()) + "/exec?key=QUERYSECRET&x=";
    return Lib::Gridlo::GDLRequestAddress::Build(server, "SHEETSECRET", {});
}

void ExpectNoSecretLogged(const engine::LogCapture& log) {
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines())
        for (const char* secret : kSecrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(SheetFetchSecretsTest, TheAddressIsLoggedWithoutItsSecrets) {
    engine::Debug::SetStderrEnabled(false);
    kestrel::test::HttpTestServer server;
    server.Answer("/exec/getSheets", 500, "down");
    server.Start();
    for (const std::string& base : {server.Url(""), std::string("http://127.0.0.1:9")}) {
        SCOPED_TRACE(base);
        const std::string url = SecretAddress(base);
        {
            engine::LogCapture log;
            EXPECT_FALSE(GDLFetchRequestSync::FetchSheet(url, nullptr));
            EXPECT_TRUE(log.Contains("[GDLFetchRequestSync] FetchSheet : '"));
            ExpectNoSecretLogged(log);
        }
        engine::LogCapture log;
        engine::Engine eng;
        auto* caller = engine::GameObject::Create("caller")->AddComponent<Caller>();
        bool done = false;
        ASSERT_TRUE(GDLFetchRequestAsync::FetchSheet(caller, url, [&](bool, std::string) { done = true; }));
        auto& requests = eng.Service<engine::WebRequests>();
        for (int i = 0; i < 400 && !done; ++i) {
            requests.WaitForCompletion(std::chrono::milliseconds(20));
            eng.RunFrames(1);
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(log.Contains("[GDLFetchRequestAsync] FetchSheet : '"));
        ExpectNoSecretLogged(log);
    }
    engine::Debug::SetStderrEnabled(true);
}

}  // namespace
