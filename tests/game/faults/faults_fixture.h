#pragma once
// The whole game from "Boot" with the real service kit, pointed by the environment at
// local servers that misbehave on purpose: one that is down, one that never answers,
// one that trickles, one that answers garbage, one that refuses. Frames are stepped by
// hand; while a web transfer runs the loop waits for it (a short bounded wait, never a
// sleep), so real time passes the way it would under a player.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_requests.h"
#include "game/sim/auto_player.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {

// A cpp-httplib server on 127.0.0.1 whose behaviour a test switches while it runs, and
// which can go away and come back on the same port.
class FaultyServer {
public:
    enum class Mode { Answer, Hold, Trickle, Flood };

    // A port the system hands out now; the server binds it again at every Start().
    FaultyServer() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        if (fd >= 0) ::close(fd);
    }
    FaultyServer(const FaultyServer&) = delete;
    FaultyServer& operator=(const FaultyServer&) = delete;
    ~FaultyServer() { Stop(); }

    void Answer(int status, std::string body, std::string type = "application/json") {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Answer;
        status_ = status;
        body_ = std::move(body);
        type_ = std::move(type);
    }
    // Holds every request until the server stops.
    void Hold() {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Hold;
    }
    // Answers 200 and sends one byte of a JSON object every `gap`, for ever.
    void Trickle(std::chrono::milliseconds gap) {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Trickle;
        gap_ = gap;
    }

    // Answers 200 and sends blocks of a JSON text as fast as the client reads them, with
    // no length announced, until the client hangs up (or kFloodCap bytes have gone, so a
    // client that never stops cannot hold a test).
    void Flood() {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Flood;
    }
    static constexpr size_t kFloodCap = size_t{256} << 20;
    size_t floodedBytes() const { return flooded_; }

    void Start() {
        if (server_) return;
        stopping_ = false;
        server_ = std::make_unique<httplib::Server>();
        server_->set_keep_alive_max_count(1);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server_->Get(".*", handler);
        server_->Post(".*", handler);
        const bool bound = server_->bind_to_port("127.0.0.1", port_);
        ASSERT_TRUE(bound) << "port " << port_ << " is taken";
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::yield();
    }
    // Nothing listens on the port until the next Start(): connections are refused.
    void Stop() {
        if (!server_) return;
        stopping_ = true;
        server_->stop();
        thread_.join();
        server_.reset();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    struct Seen {
        std::string path;
        std::string body;
        int status = 0;  // what the server answered
    };
    std::vector<Seen> requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        const Mode mode = mode_;
        Seen seen{req.path, req.body, status_};
        if (mode == Mode::Answer) {
            res.status = status_;
            res.set_content(body_, type_.c_str());
        } else {
            seen.status = 0;
        }
        seen_.push_back(seen);
        const auto gap = gap_;
        lock.unlock();
        if (mode == Mode::Hold) {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.status = 503;
        } else if (mode == Mode::Trickle) {
            res.set_chunked_content_provider("application/json", [this, gap](size_t offset, httplib::DataSink& sink) {
                if (stopping_) return false;
                std::this_thread::sleep_for(gap);
                sink.write(offset == 0 ? "{" : " ", 1);
                return true;
            });
        } else if (mode == Mode::Flood) {
            res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                static const std::string block = "{\"k\":\"" + std::string(size_t{64} * 1024, 'x');
                if (stopping_ || flooded_ >= kFloodCap) return false;
                if (!sink.write(block.data() + (offset == 0 ? 0 : 6), block.size() - (offset == 0 ? 0 : 6)))
                    return false;
                flooded_ += block.size();
                return true;
            });
        }
    }

    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Answer;
    int status_ = 200;
    std::string body_ = "{}";
    std::string type_ = "application/json";
    std::chrono::milliseconds gap_{100};
    std::vector<Seen> seen_;
    std::atomic<size_t> flooded_{0};
};

// Plays on with the frugal auto-player (past whatever popups come up, through battles
// and their results) until `wanted` battles have been fought or five minutes of game
// time have passed, `frame` stepping one frame; returns the battles fought.
inline int PlayBattles(int wanted, const std::function<void()>& frame) {
    Puzzle::Sim::AutoPlayer player(Puzzle::Sim::Policy::Frugal, frame);
    const auto battles = [&player] {
        int n = 0;
        for (const auto& [number, record] : player.levels()) n += record.attempts;
        return n;
    };
    while (battles() < wanted && player.frames() < 60LL * 300) {
        player.Step();
        player.Frame();
    }
    return battles();
}

class FaultsFixture : public LevelFlowFixture {
protected:
    static constexpr const char* kEnv[] = {"KESTREL_REMOTE_CONFIG_URL", "KESTREL_REMOTE_CONFIG_TOKEN",
                                           "KESTREL_ANALYTICS_URL", "KESTREL_CONNECTIVITY_CHECK_URLS"};
    FaultsFixture() {
        for (const char* name : kEnv) unsetenv(name);
    }
    ~FaultsFixture() override {
        engine_.reset();
        for (const char* name : kEnv) unsetenv(name);
    }

    // Steps frames until `done`, waiting for a running transfer between frames; false
    // when `done` does not hold within `maxFrames` or `wallCap` of real time.
    bool PumpUntil(const std::function<bool()>& done, int maxFrames = 20000,
                   std::chrono::milliseconds wallCap = std::chrono::seconds(30)) {
        auto& requests = eng().Service<engine::WebRequests>();
        const auto until = std::chrono::steady_clock::now() + wallCap;
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < until; ++i) {
            if (done()) return true;
            if (requests.pendingCount() > 0) requests.WaitForCompletion(std::chrono::milliseconds(5));
            Frames(1);
        }
        return done();
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            auto& requests = eng().Service<engine::WebRequests>();
            if (requests.pendingCount() > 0) requests.WaitForCompletion(std::chrono::milliseconds(5));
            Frames(1);
        }
    }
};

}  // namespace kestrel::test
