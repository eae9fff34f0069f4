// Refreshing sheet-data text from the spreadsheet service, against a local server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/gdl/gdl_request_address.h"
#include "tests/engine/net/local_server.h"
#include "tests/game/gdl/test_rows.h"

using namespace Lib::Gridlo;
using namespace std::chrono_literals;
using engine::LogCapture;
using engine::LogLevel;
using gdltest::PriceRow;
using kestrel::test::LocalServer;

namespace {

// An empty component. It exists only to give an asset a parent, which makes a fetch run as a
// routine and not block.
struct Host : engine::ComponentOf<Host> {};

// The service names each sheet with its cell range, as in "Cost!A1:Z1000".
constexpr const char* kSheetsBody =
    R"({"Cost!A1:Z1000":[{"Lv":"1","Cost":"10"},{"Lv":"2","Cost":"20"}],"Earn!A1:Z1000":[{"Lv":"1"}]})";
// The same data with the range cut off each sheet name. Tests compare it character for character
// with the cached text, so a change to one body must be made in the other too.
constexpr const char* kCleanBody = R"({"Cost":[{"Lv":"1","Cost":"10"},{"Lv":"2","Cost":"20"}],"Earn":[{"Lv":"1"}]})";

// Gives each test a local server, an engine and an asset that has not been through Init. The three
// sources of rows have different first Lv values: 9 in the cached text, 1 from getSheets and 5
// from getData. One look at that value tells where the rows came from.
class GDLPullData : public ::testing::Test {
protected:
    void SetUp() override {
        using R = LocalServer::Response;
        server.Get("/exec/getSheets", [](const LocalServer::Request&) {
            return R{200, kSheetsBody, "application/json"};
        });
        server.Get("/exec/getData", [](const LocalServer::Request&) {
            return R{200, R"({"Cost!A1:Z1000":[{"Lv":"5"}]})", "application/json"};
        });
        server.Get("/down/getSheets", [](const LocalServer::Request&) { return R{503, "try later"}; });
        server.Get("/slow/getSheets", [this](const LocalServer::Request&) {
            // Keeps the answer back until the test calls Release, which leaves time to destroy or
            // move things while the fetch is under way.
            server.Hold();
            return R{200, kSheetsBody};
        });
        server.Start();
        asset._serverURL = server.url("/exec");
        asset._spreadsheetId = "sheet-123";
        asset._sheets = {{"Cost", "PriceRow", Dimension::Rows}, {"Earn", "PriceRow", Dimension::Columns}};
        // Old data with Lv 9. If it is still there after a pull, the pull did not replace it.
        asset._cachedJsonData = R"({"Cost":[{"Lv":"9","Cost":"90"}]})";
    }

    // Runs frames until the condition holds or the cap is reached. Each round first waits for a
    // request to finish and then runs the frame in which routines can act on it. With 600 rounds
    // of up to 50 ms, a fetch that never ends costs about 30 seconds and not a hung test.
    bool PumpUntil(const std::function<bool()>& done, int frameCap = 600) {
        auto& service = eng.Service<engine::WebRequests>();
        for (int i = 0; i < frameCap && !done(); ++i) {
            service.WaitForCompletion(50ms);
            eng.Frame(1.0 / 60.0);
        }
        // Asked once more, so that a condition met in the very last frame still counts.
        return done();
    }

    Host* MakeHost() { return engine::GameObject::Create("GDLHost")->AddComponent<Host>(); }

    // Members are destroyed in reverse order: first the asset, then the engine with its requests,
    // and the server last, so the server is still there while requests are wound up.
    LocalServer server;
    engine::Engine eng;
    GDLAsset asset;
};

TEST(GDLRequestAddress, BuildsTheServiceAddresses) {
    const std::vector<GDLSheetDesc> two = {{"Cost", "CostRow", Dimension::Rows},
                                           {"Earn", "EarnRow", Dimension::Columns}};
    const std::vector<GDLSheetDesc> one = {{"Cost", "CostRow", Dimension::Rows}};
    // A list of sheets is sent as name and dimension pairs. In the address the ":" and "," become
    // %3A and %2C.
    EXPECT_EQ(GDLRequestAddress::RequestData(two), "Cost:Rows,Earn:Columns");
    EXPECT_EQ(GDLRequestAddress::Build("https://s.example/exec", "id1", two),
              "https://s.example/exec/getSheets?spreadsheetId=id1&requestData=Cost%3ARows%2CEarn%3AColumns");
    // A base address that already ends in "/" must not lead to a double slash.
    EXPECT_EQ(GDLRequestAddress::Build("https://s.example/exec/", "id1", two),
              "https://s.example/exec/getSheets?spreadsheetId=id1&requestData=Cost%3ARows%2CEarn%3AColumns");
    // A single sheet goes to getData by name, and its dimension is not sent.
    EXPECT_EQ(GDLRequestAddress::Build("https://s.example/", "id1", one),
              "https://s.example/getData?spreadsheetId=id1&sheetName=Cost");
    // An id cannot smuggle in parameters of its own.
    EXPECT_EQ(GDLRequestAddress::Build("https://s.example/", "a&sheetName=x", one),
              "https://s.example/getData?spreadsheetId=a%26sheetName%3Dx&sheetName=Cost");
}

TEST_F(GDLPullData, BlockingFetchCachesAndDeserialisesCleanText) {
    LogCapture log;
    // Init without a parent selects the blocking fetch, so the result can be checked as soon as
    // the pull returns, without running frames.
    ASSERT_TRUE(asset.Init());
    EXPECT_TRUE(asset.PullDataCacheAndDeserialize());

    const auto requests = server.requests();
    // Stops the test if there was no request, since requests[0] is read below.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/exec/getSheets?spreadsheetId=sheet-123&requestData=Cost%3ARows%2CEarn%3AColumns");

    // The cached text has the ranges removed. Without that, the sheet names would not match the
    // descriptors, which are compared exactly.
    EXPECT_EQ(asset._cachedJsonData, kCleanBody);
    const auto rows = asset.GetSheet<PriceRow>("Cost");
    ASSERT_EQ(rows.size(), 2u);
    // The server sends no IncPerUnit, so that field is 0.
    EXPECT_EQ(rows[1], (PriceRow{2, 20, 0}));
    EXPECT_EQ(asset.GetSheet<PriceRow>("Earn").size(), 1u);

    EXPECT_TRUE(log.Contains(LogLevel::Info, "[GDLAsset] PullData : Cache, Deserialize"));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[GDLFetchRequestSync] FetchSheet : '" + server.url(requests[0].target) + "' ..."));
    // The log shows the body as the server sent it, ranges included, and not the cleaned text.
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Fetch Data Success: True ") + kSheetsBody));
}

// One way of calling the pull, with what it must do to the cached text and to the rows.
struct PullModeCase {
    const char* what;
    // Is handed the optional so that forms with a callback can store what they were called with.
    std::function<bool(GDLAsset&, std::optional<bool>&)> pull;
    const char* logged;
    bool cached;
    int firstLv;  // Lv of the first "Cost" row afterwards
};

TEST_F(GDLPullData, EachFormCachesAndDeserialisesAsNamed) {
    // Caching and deserialising are independent. PullDataAndCache replaces the text but leaves the
    // rows at Lv 9; the form with only a callback does the opposite and gives Lv 1; with both
    // switched off the data is fetched and neither changes.
    const PullModeCase cases[] = {
        {"PullData(callback)",
         [](GDLAsset& a, std::optional<bool>& got) { return a.PullData([&](bool ok) { got = ok; }); },
         "[GDLAsset] PullData : Do not cache, Deserialize", false, 1},
        {"PullDataAndCache", [](GDLAsset& a, std::optional<bool>&) { return a.PullDataAndCache(); },
         "[GDLAsset] PullData : Cache, Do not deserialize", true, 9},
        {"PullData(false, false)",
         [](GDLAsset& a, std::optional<bool>& got) { return a.PullData(false, false, [&](bool ok) { got = ok; }); },
         "[GDLAsset] PullData : Do not cache, Do not deserialize", false, 9},
    };
    for (const PullModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new asset for each form, because a pull may change the text and rows that the next
        // case starts from.
        GDLAsset fresh;
        fresh._serverURL = asset._serverURL;
        fresh._spreadsheetId = asset._spreadsheetId;
        fresh._sheets = asset._sheets;
        fresh._cachedJsonData = asset._cachedJsonData;
        ASSERT_TRUE(fresh.Init());
        LogCapture log;
        std::optional<bool> got;
        EXPECT_TRUE(c.pull(fresh, got));
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.logged));
        EXPECT_EQ(fresh._cachedJsonData == kCleanBody, c.cached);
        EXPECT_EQ(fresh.GetSheet<PriceRow>("Cost").at(0).Lv, c.firstLv);
        // Stays empty for PullDataAndCache, which is given no callback.
        if (got) {
            EXPECT_TRUE(*got);
        }
    }
}

TEST_F(GDLPullData, SingleSheetUsesGetData) {
    asset._sheets = {{"Cost", "PriceRow"}};
    ASSERT_TRUE(asset.Init());
    EXPECT_TRUE(asset.PullDataCacheAndDeserialize());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/exec/getData?spreadsheetId=sheet-123&sheetName=Cost");
    // Lv 5 is sent by getData alone. Its sheet name carries a range too, so finding the row shows
    // that the name was cleaned here as well.
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 5);
}

TEST_F(GDLPullData, BlockingServerErrorReportsFalseWithoutCallback) {
    asset._serverURL = server.url("/down/");
    ASSERT_TRUE(asset.Init());
    LogCapture log;
    bool called = false;
    // The blocking form reports failure by its return value and leaves the callback alone. The
    // asynchronous form does it the other way round.
    EXPECT_FALSE(asset.PullData(true, true, [&](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[GDLFetchRequestSync] FetchSheet : Server returned 'HTTP/1.1 503 Service Unavailable'"));
    // A failed fetch changes neither the cached text nor the rows, so the game keeps the data it
    // had.
    EXPECT_EQ(asset._cachedJsonData, R"({"Cost":[{"Lv":"9","Cost":"90"}]})");
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 9);
}

TEST_F(GDLPullData, AssetWithoutSheetsFetchesNothing) {
    // With no sheets there is nothing to ask for, so the pull fails before any request is sent.
    asset._sheets.clear();
    LogCapture log;
    EXPECT_FALSE(asset.PullDataCacheAndDeserialize());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[GDLAsset] PullData"));
}

TEST_F(GDLPullData, ParentRunsTheFetchAsARoutine) {
    // The parent passed to Init is what switches the pull to the asynchronous form.
    ASSERT_TRUE(asset.Init(MakeHost()));
    LogCapture log;
    std::optional<bool> got;
    // True here means only that the fetch was started; success or failure comes later through the
    // callback.
    EXPECT_TRUE(asset.PullData(true, true, [&](bool ok) { got = ok; }));
    EXPECT_FALSE(got) << "the asynchronous form returns before the answer";
    // No frame has run yet, so the old rows are still being read.
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 9);

    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(*got);
    EXPECT_EQ(asset._cachedJsonData, kCleanBody);
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 1);
    EXPECT_EQ(server.requests().at(0).target,
              "/exec/getSheets?spreadsheetId=sheet-123&requestData=Cost%3ARows%2CEarn%3AColumns");
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[GDLFetchRequestAsync] FetchSheet : '" + asset._serverURL + "/getSheets?"));
}

TEST_F(GDLPullData, AsynchronousErrorCallsBackWithFailure) {
    asset._serverURL = server.url("/down");
    ASSERT_TRUE(asset.Init(MakeHost()));
    LogCapture log;
    std::optional<bool> got;
    // The pull returns true although the server will answer 503, because the answer is not known
    // yet. The failure arrives as false in the callback.
    EXPECT_TRUE(asset.PullData(true, true, [&](bool ok) { got = ok; }));
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(*got);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[GDLFetchRequestAsync] FetchSheet : Server returned 'HTTP/1.1 503 Service Unavailable'"));
    // A failed fetch is logged with "{}" in place of the body, so the server's own text does not
    // show up as data.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Fetch Data Success: False {}"));
    EXPECT_EQ(asset._cachedJsonData, R"({"Cost":[{"Lv":"9","Cost":"90"}]})");
}

TEST_F(GDLPullData, GoneParentStartsNothing) {
    Host* host = MakeHost();
    ASSERT_TRUE(asset.Init(host));
    // The parent goes after Init has accepted it but before the pull. The asset must notice this
    // and fail; it must not fall back to the blocking fetch.
    engine::DestroyImmediate(host->gameObject());
    LogCapture log;
    EXPECT_FALSE(asset.PullDataCacheAndDeserialize());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[GDLFetchRequestAsync] FetchSheet"));
    // Gives a request started by mistake the chance to reach the server before the list is
    // checked.
    eng.RunFrames(2);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GDLPullData, ParentDestroyedMidFetchDropsTheAnswer) {
    asset._serverURL = server.url("/slow");
    Host* host = MakeHost();
    ASSERT_TRUE(asset.Init(host));
    bool called = false;
    ASSERT_TRUE(asset.PullData(true, true, [&](bool) { called = true; }));
    // Lets the fetch get under way, so that the parent is destroyed in the middle of it and not
    // before it starts.
    eng.RunFrames(2);
    engine::Destroy(host->gameObject());
    eng.RunFrames(2);
    // Released only after the parent is gone, so the answer arrives when no routine is left to
    // take it.
    server.Release();
    // No callback is expected, so the end of the request is read from the service's count of
    // pending requests.
    ASSERT_TRUE(PumpUntil([&] { return eng.Service<engine::WebRequests>().pendingCount() == 0; }));
    eng.RunFrames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 9);
}

TEST_F(GDLPullData, FetchFollowsAMovedAssetAndSkipsADestroyedOne) {
    std::optional<bool> got;
    GDLAsset moving;
    moving._serverURL = asset._serverURL;
    moving._sheets = asset._sheets;
    moving.Init(MakeHost());
    ASSERT_TRUE(moving.PullData(true, true, [&](bool ok) { got = ok; }));
    // Moved while the request is still open. The answer must end up in target, and the callback
    // given to the old object must still be called.
    GDLAsset target = std::move(moving);  // the fetch follows the asset to its new place
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(target._cachedJsonData, kCleanBody);

    // Emptied again, or the result of the first fetch would pass for a call from the second.
    got.reset();
    {
        // Destroyed at the end of this block while the server still holds the answer. Its host
        // lives on, so unlike the test above, here the asset is missing and not the parent.
        GDLAsset doomed;
        doomed._serverURL = server.url("/slow");
        doomed._sheets = asset._sheets;
        doomed.Init(MakeHost());
        ASSERT_TRUE(doomed.PullData(true, true, [&](bool ok) { got = ok; }));
    }
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return eng.Service<engine::WebRequests>().pendingCount() == 0; }));
    eng.RunFrames(2);
    EXPECT_FALSE(got) << "nothing is called back for an asset that no longer exists";
}

}  // namespace
