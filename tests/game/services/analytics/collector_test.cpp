// The analytics outbox: local record files and the HTTP collector, against a local server.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "engine/net/web_requests.h"
#include "tests/game/services/analytics/analytics_fixture.h"
#include "game/services/analytics/analytics_outbox.h"
#include "game/services/analytics/json_lines_file.h"
#include "tests/engine/net/local_server.h"

using namespace analytics_test;
using namespace Zeo::MOD;
using namespace std::chrono_literals;
using kestrel::test::LocalServer;
using Stream = AnalyticsOutbox::Stream;

namespace {

// Puts a real HTTP server next to the kit. A test records events through analytics, points the
// outbox at the server with UseCollector, steps frames with PumpUntil and then compares the
// requests received with the local files. Uploading advances with the frames, so nothing arrives
// if a test only waits.
class Collector : public KitFixture {
protected:
    Collector() {
        server.Post("/collect", [this](const LocalServer::Request&) {
            // Read for each request, so a test can change the answer between two tries of the same
            // batch.
            return LocalServer::Response{status.load(), "{}", "application/json"};
        });
        server.Start();
    }

    AnalyticsOutbox& Outbox() { return AnalyticsOutbox::Instance(); }

    // With the default flush interval of 0 a batch goes out without waiting to fill up. Tests call
    // this again after StartEngine, because a new run begins with the settings from its own start.
    void UseCollector(const std::string& url, size_t batchSize = 50, double flushInterval = 0, double retry = 0.5) {
        AnalyticsCollectorSettings s;
        s.collectorUrl = url;
        s.batchSize = batchSize;
        s.flushIntervalSeconds = flushInterval;
        s.retrySeconds = retry;
        // Lets the wait between tries grow to four times the first one, so 0.5 s stays within 2 s
        // and retries fit into the frame cap of PumpUntil.
        s.maxRetrySeconds = 4 * retry;
        s.requestTimeoutMs = 5000;
        Outbox().SetSettings(s);
    }

    // Steps frames (waiting for the worker while a batch is in flight) until `done`.
    bool PumpUntil(const std::function<bool()>& done, int frameCap = 1200) {
        // The condition is tested before each step, so a state already reached costs no frame. The
        // cap of 1200 frames is 20 s of game time and turns a hang into a failed assertion.
        for (int i = 0; i < frameCap && !done(); ++i) {
            // Frames run much faster than real time. Without this wait the cap could be used up
            // before the server has answered.
            if (Outbox().uploading()) eng->Service<engine::WebRequests>().WaitForCompletion(50ms);
            eng->RunFrames(1);
        }
        // Asked once more so that success on the very last frame still counts.
        return done();
    }

    // Every event line the server received, in order, with the stream of its batch.
    std::vector<Json> Received(const std::string& stream = "events") const {
        std::vector<Json> out;
        // Requests answered with an error are in this list too, so a batch that was tried twice
        // shows up twice.
        for (const auto& r : server.requests()) {
            const Json body = Json::parse(r.body);
            if (body["stream"] != stream) continue;
            for (const auto& e : body["events"]) out.push_back(e);
        }
        return out;
    }

    LocalServer server;
    // Atomic because the server's handler reads it on another thread while the test writes it.
    std::atomic<int> status{200};
};

TEST_F(Collector, WithoutAnAddressEventsStayInTheLocalFiles) {
    analytics->LogEvent("main_setting");
    // Ten seconds of game time, enough to show that no send is merely late.
    eng->RunFrames(600);
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_EQ(Tracked().size(), 1u);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Outbox().pendingCount(Stream::Events), 1u);
}

TEST_F(Collector, ABatchArrivesAsTheLinesOfTheFile) {
    // The interval of 1000 s cannot run out here, so only the third event can set off the upload.
    UseCollector(server.url("/collect"), 3, 1000);
    analytics->LogEvent("melee_click");
    analytics->LogEvent("ranger_click");
    eng->RunFrames(5);
    EXPECT_TRUE(server.requests().empty());  // waits for a full batch or the flush interval
    analytics->LogEvent("gameplay_next", "level_name", "Level 2");
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));

    auto requests = server.requests();
    // The attribution copy of gameplay_next makes no second request: streams are batched
    // separately, and one line is below the batch size of 3.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    const Json body = Json::parse(requests[0].body);
    EXPECT_EQ(body["app"], "com.kestrel.game");
    EXPECT_EQ(body["stream"], "events");
    // Compares whole records, not just names: what is uploaded must equal the stored lines, ids
    // and times included.
    EXPECT_EQ(Json(Received()), Json(Events()));

    // Accepted lines are not sent again by a later run.
    StartEngine();
    UseCollector(server.url("/collect"), 1);
    analytics->LogEvent("main_setting");
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));
    auto names = Received();
    // Three from the first run plus one from the second. If the sent position were lost on
    // restart, the three old lines would come again and make seven.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.back()["name"], "main_setting");
}

TEST_F(Collector, PausingTheAppSendsWithoutWaitingForTheInterval) {
    UseCollector(server.url("/collect"), 50, 1000);
    analytics->LogEvent("melee_click");
    eng->RunFrames(60);
    EXPECT_TRUE(server.requests().empty());
    // The batch is far from full and the interval far from over, so the pause alone causes this
    // upload. Events would otherwise wait in the file while the app is in the background.
    eng->SendApplicationPause(true);
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));
    EXPECT_EQ(Received().size(), 1u);
}

// A 503 means "try later", so the lines stay pending and are sent again unchanged, unlike the 400
// in the refused-batch test.
TEST_F(Collector, AServerErrorKeepsTheBatchForALaterFrame) {
    status = 503;
    UseCollector(server.url("/collect"), 50, 0, 0.5);
    engine::LogCapture log;
    analytics->LogEvent("melee_click");
    analytics->LogEvent("main_setting");
    // At least two requests are needed: the first try and a retry, so that the warning count below
    // covers a streak and not a single failure.
    ASSERT_TRUE(PumpUntil([&] { return server.requests().size() >= 2; }));
    EXPECT_EQ(Outbox().pendingCount(Stream::Events), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // once per failing streak
    EXPECT_TRUE(log.Contains("collector unreachable (HTTP 503)"));

    analytics->LogEvent("ranger_click");  // recorded while the collector is down
    status = 200;
    // Waits for both streams, since main_setting was also queued for attribution and that upload
    // may finish later.
    ASSERT_TRUE(PumpUntil(
        [&] { return Outbox().pendingCount(Stream::Events) == 0 && Outbox().pendingCount(Stream::Attribution) == 0; }));
    // Every event arrived, in order; the refused tries were the same batch again.
    auto sent = Received();
    // Retried batches repeat the same ids, so the first sight of each id is kept and the order is
    // then compared with the file.
    std::vector<std::string> uniqueIds;
    for (const auto& e : sent)
        if (std::find(uniqueIds.begin(), uniqueIds.end(), e["id"]) == uniqueIds.end()) uniqueIds.push_back(e["id"]);
    std::vector<std::string> fileIds;
    for (const auto& e : Events()) fileIds.push_back(e["id"]);
    EXPECT_EQ(uniqueIds, fileIds);
    EXPECT_EQ(Received("attribution").back()["event"], "main_setting");
    EXPECT_TRUE(log.Contains("collector reachable again"));
}

TEST_F(Collector, EventsRecordedWhileNothingListensGoWithTheNextRun) {
    LocalServer dead;
    // Started only to obtain a port and then stopped, which leaves an address where connections
    // fail.
    dead.Start();
    const std::string deadUrl = dead.url("/collect");
    dead.Stop();
    UseCollector(deadUrl, 50, 0, 0.1);
    for (const char* name : {"melee_click", "ranger_click", "main_setting"}) analytics->LogEvent(name);
    // Two waits are needed: checking only for "not uploading" would already be true before the
    // first try had begun.
    ASSERT_TRUE(PumpUntil([&] { return Outbox().uploading(); }));
    ASSERT_TRUE(PumpUntil([&] { return !Outbox().uploading(); }));
    // Half a second, longer than the first retry delay of 0.1 s, so further failures may happen
    // and still must not drop anything.
    eng->RunFrames(30);  // retries wait; nothing is dropped
    EXPECT_EQ(Outbox().pendingCount(Stream::Events), 3u);

    StartEngine();
    UseCollector(server.url("/collect"));
    ASSERT_TRUE(PumpUntil(
        [&] { return Outbox().pendingCount(Stream::Events) == 0 && Outbox().pendingCount(Stream::Attribution) == 0; }));
    std::vector<std::string> names;
    for (const auto& e : Received()) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"melee_click", "ranger_click", "main_setting"}));
    // Of the three events only main_setting has a token, so the attribution stream holds a single
    // line.
    ASSERT_EQ(Received("attribution").size(), 1u);
    EXPECT_EQ(Received("attribution")[0]["token"], "tok_ms");
}

TEST_F(Collector, FramesGoOnWhileABatchIsInFlight) {
    server.Post("/slow", [this](const LocalServer::Request&) {
        // Keeps the answer back until Release, which holds the upload open for as long as the test
        // needs.
        server.Hold();
        return LocalServer::Response{200, "{}"};
    });
    UseCollector(server.url("/slow"), 1);
    analytics->LogEvent("melee_click");
    ASSERT_TRUE(PumpUntil([&] { return Outbox().uploading(); }));
    const auto before = eng->clock().frameCount;
    // Steps the engine directly, because PumpUntil would wait for the request. The frame count
    // must advance by the full 30 while the server is silent.
    eng->RunFrames(30);
    EXPECT_EQ(eng->clock().frameCount, before + 30);
    analytics->LogEvent("ranger_click");
    EXPECT_TRUE(Outbox().uploading());
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));
    // The second event was recorded during the first upload and waited for its own request instead
    // of starting one alongside.
    EXPECT_EQ(server.requests().size(), 2u);  // one request at a time
}

// A 400 would be answered the same way each time, so the batch leaves the queue at once. Holding
// on to it would block the lines behind it.
TEST_F(Collector, ARefusedBatchIsSkippedAndTheRestGoesOn) {
    status = 400;
    UseCollector(server.url("/collect"), 1);
    engine::LogCapture log;
    analytics->LogEvent("melee_click");
    // The count reaches 0 while the server still refuses, which shows that the lines were given up
    // and not delivered.
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "collector refused 1 events lines (HTTP 400)"));
    status = 200;
    analytics->LogEvent("ranger_click");
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));
    EXPECT_EQ(Received().back()["name"], "ranger_click");
    EXPECT_EQ(Events().size(), 2u);  // both still in the local record
}

TEST_F(Collector, TheEnvironmentChoosesTheAddress) {
    struct Case {
        const char* env;
        bool enabled;
    };
    // The first address is accepted although nothing needs to listen there: only its form is
    // judged. The second has the wrong scheme and is kept in the settings but ignored with a
    // warning. The empty one just means no collector, so it must not warn.
    for (const Case c :
         {Case{"http://127.0.0.1:9/collect", true}, Case{"file:///etc/passwd", false}, Case{"", false}}) {
        SCOPED_TRACE(c.env);
        // Set before StartEngine, since the address is picked up when the kit starts. The log
        // capture also has to exist by then to see the warning.
        setenv("KESTREL_ANALYTICS_URL", c.env, 1);
        engine::LogCapture log;
        StartEngine();
        EXPECT_EQ(Outbox().settings().collectorUrl, c.env);
        EXPECT_EQ(Outbox().settings().collectorEnabled(), c.enabled);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "collector address ignored"), !c.enabled && *c.env != '\0');
    }
    // The environment belongs to the whole process, so leaving the variable set would change the
    // tests that run after this one.
    unsetenv("KESTREL_ANALYTICS_URL");
    StartEngine();
    EXPECT_EQ(Outbox().settings().collectorUrl, "");  // the shipped settings set none
    EXPECT_EQ(Outbox().settings().batchSize, 50u);
}

TEST_F(Collector, ALineCutShortByAKillIsSkipped) {
    // Created by hand because no event has been recorded yet and the folder does not exist until
    // then.
    std::filesystem::create_directories(dir / "analytics");
    // The second record has no closing brace and no line end. The file is written before
    // StartEngine so that the new run finds it there.
    kestrel::test::WriteFile(EventsFile(), "{\"kind\":\"event\",\"name\":\"a\"}\n{\"kind\":\"ev");
    StartEngine();
    UseCollector(server.url("/collect"));
    engine::LogCapture log;
    analytics->LogEvent("main_setting");
    ASSERT_TRUE(PumpUntil([&] { return Outbox().pendingCount(Stream::Events) == 0; }));
    std::vector<std::string> names;
    for (const auto& e : Received()) names.push_back(e["name"]);
    // The new event must not be glued to the broken tail: if it were, main_setting would be lost
    // along with the damaged line.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "main_setting"}));
    EXPECT_TRUE(log.Contains("1 damaged events lines skipped"));
}

TEST(JsonLinesFile, RotationKeepsTheUnsentTailAndTheCursorSurvivesReopening) {
    kestrel::test::TempDir dir;
    const auto path = dir / "log.jsonl";
    uint64_t cursorAt4 = 0;
    {
        JsonLinesFile file(path);
        for (int i = 0; i < 10; ++i) {
            if (i == 4) cursorAt4 = file.size();
            ASSERT_TRUE(file.Append("{\"n\":" + std::to_string(i) + "}"));
        }
        // The block ends right after this so that the second object has to get the cursor from
        // disk.
        ASSERT_TRUE(file.SetCursor(cursorAt4));
    }
    JsonLinesFile file(path);
    EXPECT_EQ(file.cursor(), cursorAt4);
    EXPECT_EQ(file.CountLinesFrom(file.cursor()), 6u);
    const auto batch = file.Read(file.cursor(), 2, 1 << 20);
    EXPECT_EQ(batch.lines, (std::vector<std::string>{"{\"n\":4}", "{\"n\":5}"}));

    auto rotation = file.Rotate(file.cursor(), 1 << 20);
    EXPECT_EQ(rotation.keptLines, 6u);
    EXPECT_EQ(rotation.droppedLines, 0u);
    // The shift tells how far the kept lines moved towards the start. An offset held elsewhere
    // must be lowered by it, as the file's own cursor is: 32 becomes 0.
    EXPECT_EQ(rotation.shift, cursorAt4);
    EXPECT_EQ(file.cursor(), 0u);
    EXPECT_EQ(ReadLines(path).front()["n"], 4);
    // The old file is kept whole, with the sent lines as well as the unsent ones.
    EXPECT_EQ(ReadLines(dir / "log.jsonl.1").size(), 10u);

    // Over the limit the oldest unsent lines go.
    rotation = file.Rotate(0, 16);
    EXPECT_EQ(rotation.droppedLines, 4u);
    EXPECT_EQ(rotation.keptLines, 2u);
    EXPECT_EQ(ReadLines(path).front()["n"], 8);
    ASSERT_TRUE(file.Append("{\"n\":10}"));
    EXPECT_EQ(file.CountLinesFrom(0), 3u);
}

TEST_F(Collector, AFullFileStartsAnewKeepingWhatIsNotSent) {
    AnalyticsCollectorSettings s;
    s.collectorUrl = "http://127.0.0.1:9/collect";
    s.retrySeconds = 1000;  // one failure, then no more tries during the test
    s.maxFileBytes = 2000;
    Outbox().SetSettings(s);
    // No frame runs in this test, so the file is kept within its limit by the recording calls
    // themselves and not by a later upload step.
    for (int i = 0; i < 40; ++i) analytics->LogEvent("melee_click", "n", int32_t{i});
    EXPECT_LE(std::filesystem::file_size(EventsFile()), 2000u);
    EXPECT_TRUE(std::filesystem::exists(dir / "analytics" / "events.jsonl.1"));
    const auto kept = Events();
    ASSERT_FALSE(kept.empty());
    // When space runs out the oldest lines give way, so the newest event has to be there still.
    EXPECT_EQ(kept.back()["params"][0]["value"], 39);
    // Pending must shrink together with the file; otherwise it would count lines that were dropped
    // and never reach 0.
    EXPECT_EQ(Outbox().pendingCount(Stream::Events), kept.size());
}

}  // namespace

namespace {

// Builds its own engine instead of using the fixture, which works with a data folder. The server
// is declared first and so outlives the engine that sends to it.
TEST(CollectorWithoutDataFolder, KeepsLinesInMemoryAndStillUploads) {
    // Done before the engine exists, because the variable is read when the kit starts.
    unsetenv("KESTREL_ANALYTICS_URL");
    LocalServer server;
    server.Post("/collect", [](const LocalServer::Request&) { return LocalServer::Response{200, "{}"}; });
    server.Start();
    engine::Engine eng;  // no data folder
    auto& analytics = ZeoAnalytics::Instance();
    analytics.EnableAnalytics = analytics.IsCloudInitialized = true;
    auto& outbox = AnalyticsOutbox::Instance();
    AnalyticsCollectorSettings s;
    s.collectorUrl = server.url("/collect");
    s.flushIntervalSeconds = 0;
    outbox.SetSettings(s);
    analytics.LogEvent("melee_click");
    // An empty path marks a file that lives in memory only; the count of pending lines works the
    // same way.
    EXPECT_TRUE(outbox.file(Stream::Events).path().empty());
    EXPECT_EQ(outbox.pendingCount(Stream::Events), 1u);
    // The same stepping as PumpUntil, which belongs to the fixture and is out of reach here, with
    // a cap of 600 frames.
    for (int i = 0; i < 600 && outbox.pendingCount(Stream::Events) > 0; ++i) {
        if (outbox.uploading()) eng.Service<engine::WebRequests>().WaitForCompletion(50ms);
        eng.RunFrames(1);
    }
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(Json::parse(server.requests()[0].body)["events"][0]["name"], "melee_click");
}

}  // namespace
