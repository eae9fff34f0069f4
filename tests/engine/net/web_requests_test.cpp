#include "engine/net/web_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/net/local_server.h"

using namespace std::chrono_literals;
using engine::WebRequest;
using engine::WebRequestResult;
using engine::WebRequests;
using engine::WebResponse;
using kestrel::test::LocalServer;

namespace {

class WebRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        using R = LocalServer::Response;
        server.Get("/hello", [](const LocalServer::Request&) { return R{200, "hello world"}; });
        server.Get("/missing", [](const LocalServer::Request&) { return R{404, "no such page"}; });
        server.Get("/broken", [](const LocalServer::Request&) { return R{500, "oops"}; });
        server.Get("/created", [](const LocalServer::Request&) { return R{201, ""}; });
        server.Get("/moved", [](const LocalServer::Request&) { return R{302, "", "text/plain", "/hello"}; });
        server.Get("/slow", [this](const LocalServer::Request&) {
            server.Hold();
            return R{200, "late"};
        });
        server.Get("/stream", [](const LocalServer::Request&) {
            R r{200, std::string(size_t{64} * 1024, 'x')};
            r.endless = true;
            return r;
        });
        server.Get("/announced", [](const LocalServer::Request&) {
            R r{200, std::string(size_t{64} * 1024, 'y')};
            r.endless = true;
            r.announcedLength = "5000000000";
            return r;
        });
        server.Get("/exact", [](const LocalServer::Request&) { return R{200, std::string(1000, 'z')}; });
        server.Get("/to-plain", [](const LocalServer::Request&) {
            return R{302, "", "text/plain", "http://127.0.0.2/"};
        });
        server.Post("/collect", [](const LocalServer::Request&) {
            return R{200, "{\"ok\":true}", "application/json"};
        });
        server.Start();
    }

    // Steps frames (waiting for the worker between them rather than spinning) until
    // `done` holds or the frame cap is reached. Marks the frames so that a callback can
    // tell it runs inside one.
    bool PumpUntil(const std::function<bool()>& done, int frameCap = 600) {
        // done() is tested before each frame, so a condition that already holds steps no frames at
        // all.
        auto& service = eng.Service<WebRequests>();
        for (int i = 0; i < frameCap && !done(); ++i) {
            // With 600 frames and waits of up to 50 ms, a request that never finishes fails its
            // test after roughly 30 s instead of hanging it.
            service.WaitForCompletion(50ms);
            insideFrame = true;
            eng.Frame(1.0 / 60.0);
            insideFrame = false;
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts
        // as success.
        return done();
    }

    // Declared before eng and therefore destroyed after it: the engine drops its requests while
    // the server and the routes that answer them still exist.
    LocalServer server;
    engine::Engine eng;
    // A plain bool suffices because callbacks are expected on the thread that steps the frames,
    // which the first test verifies.
    bool insideFrame = false;
};

TEST_F(WebRequestsTest, SuccessIsDeliveredOnTheMainThreadInsideAFrame) {
    std::optional<WebResponse> got;
    std::thread::id callbackThread;
    bool calledInsideFrame = false;
    // The callback gets a reference to the response, so the test copies it into got to examine it
    // after the frame.
    auto op = WebRequests::Send(WebRequest::Get(server.url("/hello")), [&](const WebResponse& r) {
        got = r;
        callbackThread = std::this_thread::get_id();
        calledInsideFrame = insideFrame;
    });

    // The transfer may finish on the worker, but nothing is handed back outside a frame.
    ASSERT_TRUE(eng.Service<WebRequests>().WaitForCompletion(10s));
    EXPECT_FALSE(got.has_value());
    EXPECT_FALSE(op->isDone());

    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    // A default-constructed thread id equals no running thread, so this also fails if the callback
    // never stored one.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(calledInsideFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(got->result, WebRequestResult::Success);
    EXPECT_EQ(got->responseCode, 200);
    EXPECT_EQ(got->text, "hello world");
    EXPECT_TRUE(got->error.empty());
    EXPECT_FALSE(got->isNetworkError());
    EXPECT_FALSE(got->isHttpError());
    EXPECT_EQ(eng.Service<WebRequests>().pendingCount(), 0u);
}

// One route with the outcome expected of it; error is the status line for a failed status and
// empty for a success.
struct StatusCase {
    const char* path;
    WebRequestResult result;
    long code;
    const char* error;
    const char* body;
};

// A 404 or 500 is a completed exchange: it keeps its code and body and counts as an HTTP error,
// not a network error. A 201 with an empty body is still a success.
TEST_F(WebRequestsTest, StatusCodesMapToResultAndErrorText) {
    const StatusCase cases[] = {
        {"/missing", WebRequestResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", "no such page"},
        {"/broken", WebRequestResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error", "oops"},
        {"/created", WebRequestResult::Success, 201, "", ""},
        {"/moved", WebRequestResult::Success, 200, "", "hello world"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto op = WebRequests::Send(WebRequest::Get(server.url(c.path)));
        ASSERT_TRUE(PumpUntil([&] { return op->isDone(); }));
        const WebResponse& r = op->response();
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.responseCode, c.code);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.text, c.body);
        EXPECT_EQ(r.isHttpError(), c.result == WebRequestResult::ProtocolError);
        EXPECT_FALSE(r.isNetworkError());
    }
}

TEST_F(WebRequestsTest, SlowServerTimesOutAsNetworkError) {
    // The second argument is this request's time limit, which runs out while the route is still
    // holding its answer.
    auto op = WebRequests::Send(WebRequest::Get(server.url("/slow"), 200));
    ASSERT_TRUE(PumpUntil([&] { return op->isDone(); }));
    const WebResponse& r = op->response();
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_TRUE(r.timedOut);
    // No status line arrived, so the code stays 0; timedOut tells this case apart from a refused
    // connection.
    EXPECT_EQ(r.responseCode, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(WebRequestsTest, RefusedConnectionIsNetworkError) {
    LocalServer gone;
    // Starting and then stopping a server yields a port that was free moments ago, which is less
    // likely to be in use than a fixed number.
    const int port = gone.Start();
    gone.Stop();  // nothing listens on the port any more
    auto op = WebRequests::Send(WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/hello"));
    ASSERT_TRUE(PumpUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(op->response().isNetworkError());
    EXPECT_FALSE(op->response().timedOut);
    EXPECT_EQ(op->response().responseCode, 0);
    EXPECT_FALSE(op->response().error.empty());
}

TEST_F(WebRequestsTest, NonWebSchemesAreRefused) {
    const WebResponse r = WebRequests::SendBlocking(WebRequest::Get("file:///etc/hostname"));
    EXPECT_TRUE(r.isNetworkError());
    // Empty text shows that nothing from the local path came back as a response body.
    EXPECT_TRUE(r.text.empty());
}

TEST_F(WebRequestsTest, ABodyOverItsLimitEndsTheTransferAsANetworkError) {
    struct Case {
        const char* path;
        size_t limit;
        bool ok;
    };
    const Case cases[] = {
        {"/stream", size_t{100} * 1024, false},     // streams for ever, no length announced
        {"/announced", size_t{100} * 1024, false},  // announces five gigabytes
        {"/exact", 1000, true},
        {"/exact", 999, false},
        {"/stream", WebRequest::kDefaultMaxBodyBytes, false},
    };
    for (const auto& c : cases) {
        const size_t before = server.endlessBytesSent();
        auto request = WebRequest::Get(server.url(c.path), 10000).SetMaxBodyBytes(c.limit);
        for (const bool blocking : {false, true}) {
            WebResponse r;
            if (blocking) {
                r = WebRequests::SendBlocking(request);
            } else {
                auto op = WebRequests::Send(request);
                ASSERT_TRUE(PumpUntil([&] { return op->isDone(); })) << c.path;
                r = op->response();
            }
            EXPECT_EQ(r.ok(), c.ok) << c.path << " " << c.limit;
            if (c.ok) continue;
            EXPECT_TRUE(r.isNetworkError()) << c.path;
            EXPECT_FALSE(r.timedOut) << "cut off at the limit, not at the time-out";
            EXPECT_TRUE(r.text.empty());
            EXPECT_NE(r.error.find("longer than the limit of " + std::to_string(c.limit)), std::string::npos)
                << r.error;
        }
        // The client hung up soon after the limit: the server got nowhere near its cap.
        EXPECT_LT(server.endlessBytesSent() - before, LocalServer::kEndlessCap / 4) << c.path;
    }
}

TEST_F(WebRequestsTest, CredentialsTravelOnlyOverHttpsOrToThisMachine) {
    struct Case {
        const char* url;
        const char* header;
        bool refused;
    };
    const Case cases[] = {
        {"http://example.invalid/config", "Authorization", true},
        {"HTTP://example.invalid/config", "authorization", true},
        {"http://example.invalid/config", "X-Api-Key", true},
        {"http://example.invalid/config", "X-Auth-Token", true},
        {"http://user:pass@example.invalid/", nullptr, true},
        {"http://127.0.0.1.example.invalid/", "Authorization", true},
        {"http://localhost.invalid/", "Authorization", true},
        {"not an address", "Authorization", true},
        {"https://example.invalid/config", "Authorization", false},
        {"http://127.0.0.1:1/", "Authorization", false},
        {"http://127.8.9.10/", "Authorization", false},
        {"http://localhost:1/", "Authorization", false},
        {"http://[::1]:1/", "Authorization", false},
        {"http://example.invalid/config", "Accept", false},
    };
    for (const auto& c : cases) {
        WebRequest request = WebRequest::Get(c.url, 2000);
        if (c.header) request.SetRequestHeader(c.header, "Bearer s3cret");
        EXPECT_EQ(!request.CredentialFault().empty(), c.refused) << c.url << " " << (c.header ? c.header : "");
    }

    // Refused ones never leave the machine, and say why in the log.
    engine::LogCapture logs;
    auto request = WebRequest::Get("http://127.0.0.2.nip.invalid/hello", 2000);
    request.SetRequestHeader("Authorization", "Bearer s3cret");
    auto op = WebRequests::Send(request);
    ASSERT_TRUE(PumpUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(op->response().isNetworkError());
    EXPECT_NE(op->response().error.find("credentials need https"), std::string::npos) << op->response().error;
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "refused to send the Authorization header over plain http"));
    EXPECT_FALSE(logs.Contains("s3cret")) << "the token itself is never logged";
    EXPECT_TRUE(WebRequests::SendBlocking(request).isNetworkError());

    // To the loopback address they go, and a redirect does not carry them to plain http.
    auto local = WebRequest::Get(server.url("/hello"), 2000);
    local.SetRequestHeader("Authorization", "Bearer s3cret");
    const WebResponse r = WebRequests::SendBlocking(local);
    EXPECT_TRUE(r.ok()) << r.error;
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().header("authorization"), "Bearer s3cret");
    local.url = server.url("/to-plain");
    const size_t seen = server.requests().size();
    EXPECT_TRUE(WebRequests::SendBlocking(local).isNetworkError());
    EXPECT_EQ(server.requests().size(), seen + 1) << "only the first hop was asked";
}

TEST_F(WebRequestsTest, PostSendsBodyAndHeaders) {
    auto request = WebRequest::Post(server.url("/collect"), "{\"event\":\"level_start\"}");
    request.SetRequestHeader("X-Kestrel-Test", "yes");
    auto op = WebRequests::Send(std::move(request));
    ASSERT_TRUE(PumpUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(op->response().ok());
    EXPECT_EQ(op->response().text, "{\"ok\":true}");
    const auto requests = server.requests();
    // Stops the test before requests[0] is read from an empty list, and also shows that the post
    // was sent exactly once.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "{\"event\":\"level_start\"}");
    // Set in mixed case but looked up in lower case, since HTTP header names ignore case.
    EXPECT_EQ(requests[0].header("x-kestrel-test"), "yes");
    // The test sets no content type itself, so this value must have been supplied on the client
    // side.
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
}

TEST_F(WebRequestsTest, BlockingFormReturnsTheResponse) {
    const WebResponse ok = WebRequests::SendBlocking(WebRequest::Get(server.url("/hello")));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.text, "hello world");
    const WebResponse missing = WebRequests::SendBlocking(WebRequest::Get(server.url("/missing")));
    EXPECT_TRUE(missing.isHttpError());
    EXPECT_EQ(missing.responseCode, 404);
}

TEST_F(WebRequestsTest, AbortedRequestNeverCallsBack) {
    bool called = false;
    auto op = WebRequests::Send(WebRequest::Get(server.url("/slow")), [&](const WebResponse&) { called = true; });
    // Two frames run first so that the abort meets a request already under way, not one merely
    // queued.
    eng.RunFrames(2);
    op->Abort();
    // Abort() finishes the operation at once, without waiting for another frame.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->response().isNetworkError());
    // The held answer is let go and the service pumped until nothing is pending, so a late
    // response gets its chance to call back before called is checked.
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return eng.Service<WebRequests>().pendingCount() == 0; }));
    EXPECT_FALSE(called);
}

// Send runs here while the service is still delivering the first result, so delivery must tolerate
// a new request being added. Both lambdas refer to the test's own locals, which keeps the inner
// one valid after the outer callback returns.
TEST_F(WebRequestsTest, CallbackMayStartTheNextRequest) {
    std::shared_ptr<engine::WebRequestOperation> second;
    std::string secondText;
    auto first = WebRequests::Send(WebRequest::Get(server.url("/hello")), [&](const WebResponse&) {
        second = WebRequests::Send(WebRequest::Get(server.url("/hello")),
                                   [&](const WebResponse& r) { secondText = r.text; });
    });
    ASSERT_TRUE(PumpUntil([&] { return !secondText.empty(); }));
    EXPECT_EQ(secondText, "hello world");
}

// Uses no fixture, because the engine has to be destroyed midway while the server and the
// operation live on.
TEST(WebRequestsLifetime, EngineGoingAwayAbortsRequestsInFlight) {
    LocalServer server;
    server.Get("/slow", [&](const LocalServer::Request&) {
        server.Hold();
        return LocalServer::Response{200, "late"};
    });
    server.Start();
    bool called = false;
    // Held outside the inner scope so that the operation's final state can be read after the
    // engine is gone.
    std::shared_ptr<engine::WebRequestOperation> op;
    {
        engine::Engine eng;
        op = WebRequests::Send(WebRequest::Get(server.url("/slow")), [&](const WebResponse&) { called = true; });
        eng.RunFrames(2);
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(op->aborted());
    EXPECT_TRUE(op->isDone());
}

// Escaping works byte by byte: é is the two bytes C3 A9 and becomes %C3%A9. A space becomes a plus
// sign, while letters, digits and - _ . * pass unchanged.
TEST(WebRequestEscape, FormEncodesUtf8Bytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cost:Rows,Earn:Rows", "Cost%3ARows%2CEarn%3ARows"},
        {"a b&c=d", "a+b%26c%3Dd"},
        {"keep-_.*AZaz09", "keep-_.*AZaz09"},
        {"\xC3\xA9/?#%", "%C3%A9%2F%3F%23%25"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WebRequest::EscapeURL(in), out) << in;
}

}  // namespace
