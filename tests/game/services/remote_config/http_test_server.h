#pragma once
// A cpp-httplib server on an ephemeral port of 127.0.0.1 for one test, with routes that
// answer a fixed body and status, and a route that holds its request until released
// (released at the latest when the server stops). Records every request's path and
// Authorization header.
//
//   HttpTestServer server;
//   server.Answer("/config", 200, R"({"gem_gift_first_open":"9"})");
//   server.Start();
//   ... server.Url("/config") ...
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrel::test {

class HttpTestServer {
public:
    struct Seen {
        std::string path;
        std::string authorization;
    };

    HttpTestServer() = default;
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;
    ~HttpTestServer() { Stop(); }

    void Answer(const std::string& path, int status, std::string body, const std::string& type = "application/json") {
        server_.Get(path,
                    [this, status, body = std::move(body), type](const httplib::Request& req, httplib::Response& res) {
                        Record(req);
                        res.status = status;
                        res.set_content(body, type.c_str());
                    });
    }
    void Hold(const std::string& path) {
        server_.Get(path, [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return released_; });
            res.set_content("{}", "application/json");
        });
    }

    // Answers 200 with blocks of text as fast as the client reads them, no length
    // announced, until the client hangs up (or 256 MB have gone).
    void Flood(const std::string& path) {
        server_.Get(path, [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_chunked_content_provider("text/html", [this](size_t offset, httplib::DataSink& sink) {
                static const std::string block(size_t{64} * 1024, 'x');
                if (offset >= (size_t{256} << 20) || !sink.write(block.data(), block.size())) return false;
                flooded_ += block.size();
                return true;
            });
        });
    }
    size_t floodedBytes() const { return flooded_; }

    void Start() {
        // One request per connection, so that stopping never waits for an idle client.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop runs would be lost and the join would hang.
        while (!server_.is_running()) std::this_thread::yield();
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    void Stop() {
        Release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<Seen> requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    size_t requestCount(const std::string& path) const {
        size_t n = 0;
        for (const Seen& s : requests()) n += s.path == path;
        return n;
    }

private:
    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.path, req.get_header_value("Authorization")});
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::vector<Seen> seen_;
    std::atomic<size_t> flooded_{0};
};

}  // namespace kestrel::test
