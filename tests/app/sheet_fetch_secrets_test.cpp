// The sheet-data fetches (the designers' `kestrel data pull`, and the asset's own
// refresh) log the address they ask without the user and password a designer may have
// put in the server address, whether the service answers or cannot be reached. (The
// server address and the spreadsheet id themselves are authored in the asset, in the
// open.)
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

const char* const kSecrets[] = {"sheetuser", "PASSWORDSECRET"};

struct Caller final : engine::ComponentOf<Caller> {};

// The address the asset builds from a server address with credentials in it.
std::string SecretAddress(const std::string& base) {
    const std::string server =
        "http://sheetuser:PASSWORDSECRET@" + base.substr(std::string("http://").size()) + "/exec";
    return Lib::Gridlo::GDLRequestAddress::Build(server, "sheet-1", {});
}

void ExpectNoSecretLogged(const engine::LogCapture& log) {
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines())
        for (const char* secret : kSecrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(SheetFetchSecretsTest, TheAddressIsLoggedWithoutItsSecrets) {
    engine::Debug::SetStderrEnabled(false);
    kestrel::test::HttpTestServer server;
    server.Answer("/exec/getData", 500, "down");
    server.Start();
    for (const std::string& base : {server.Url(""), std::string("http://127.0.0.1:9")}) {
        SCOPED_TRACE(base);
        const std::string url = SecretAddress(base);
        {
            engine::LogCapture log;
            EXPECT_FALSE(GDLFetchRequestSync::FetchSheet(url, nullptr));
            EXPECT_TRUE(log.Contains("[GDLFetchRequestSync] FetchSheet : 'http://127.0.0.1:"));
            ExpectNoSecretLogged(log);
        }
        engine::LogCapture log;
        engine::Engine eng;
        auto* caller = engine::GameObject::Create("caller")->AddComponent<Caller>();
        bool done = false;
        ASSERT_TRUE(GDLFetchRequestAsync::FetchSheet(caller, url, [&](bool, const std::string&) { done = true; }));
        auto& requests = eng.Service<engine::WebRequests>();
        for (int i = 0; i < 400 && !done; ++i) {
            requests.WaitForCompletion(std::chrono::milliseconds(20));
            eng.RunFrames(1);
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(log.Contains("[GDLFetchRequestAsync] FetchSheet : 'http://127.0.0.1:"));
        ExpectNoSecretLogged(log);
    }
    engine::Debug::SetStderrEnabled(true);
}

}  // namespace
