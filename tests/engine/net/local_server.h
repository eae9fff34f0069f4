/*
 * Start() opens the listening socket and a thread that accepts connections; each connection runs
 * Serve() on its own thread, which parses the request, records it, finds its handler and writes
 * the answer. The recorded requests, the connection threads and the release flag are shared under
 * one mutex, which is not held while a handler runs. Stop(), also called by the destructor, undoes
 * this in a fixed order: free held handlers, end the accept thread, join the connections, close
 * the descriptors.
 */
#pragma once
// A small HTTP/1.1 server on an ephemeral port of 127.0.0.1 for the duration of a test:
// one thread accepts, one thread per connection answers one request and closes.
// (cpp-httplib's packaged header needs its shared library, which the test programs do
// not link; this covers what the tests need: routes, status codes, bodies, headers,
// redirects, the exact request target, and a handler that holds until released.)
//
//   LocalServer server;
//   server.Get("/hello", [](const LocalServer::Request&) { return LocalServer::Response{200, "hi"}; });
//   server.Start();  // clients may connect once it returns
//   ... server.url("/hello") ...
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrel::test {

// Has to stay at one address while it runs, because its threads hold `this`. Deleting the copy
// operations also leaves it without move operations.
class LocalServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query exactly as sent
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        // The name must be given in lower case, as ReadRequest stores it. A missing header and an
        // empty one both give an empty string.
        std::string header(const std::string& name) const {
            auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
    };
    struct Response {
        Response(int status = 200, std::string body = {}, std::string contentType = "text/plain",
                 std::string location = {})
            : status(status),
              body(std::move(body)),
              contentType(std::move(contentType)),
              location(std::move(location)) {}
        int status;
        std::string body;
        std::string contentType;
        std::string location;  // for redirects
        // A hostile server: `body` sent again and again with no length announced (or
        // the length in `announcedLength`), until the client hangs up or kEndlessCap
        // bytes have gone, so a client that never stops reading cannot hold a test.
        bool endless = false;
        // Sent as it stands and only when endless is set, so it need not match what is really
        // sent, or even be a number.
        std::string announcedLength;
    };
    // 256 MiB, counted over all endless responses of one server and not for each connection.
    static constexpr size_t kEndlessCap = size_t{256} << 20;
    using Handler = std::function<Response(const Request&)>;

    LocalServer() = default;
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer() { Stop(); }

    // The key is the path without its query, and registering the same path again replaces the
    // handler. The map is changed without the lock, so add routes before Start().
    void Get(std::string path, Handler handler) { routes_[{"GET", std::move(path)}] = std::move(handler); }
    void Post(std::string path, Handler handler) { routes_[{"POST", std::move(path)}] = std::move(handler); }

    // Returns the port, or 0 when the socket or the wake pipe could not be set up, in which case
    // no thread is running. Do not call it again while the accept thread runs: assigning to a
    // joinable std::thread ends the program.
    int Start() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one it
        // was.
        addr.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
            return 0;
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Made before the thread starts, because AcceptLoop polls the read end from its first
        // pass.
        if (::pipe(wakeFds_) != 0) return 0;
        acceptThread_ = std::thread([this] { AcceptLoop(); });
        return port_;
    }

    void Stop() {
        // Comes first: a handler still waiting in Hold() would keep its thread alive, and the join
        // below would never return.
        Release();
        if (acceptThread_.joinable()) {
            const char byte = 1;
            // One byte makes the pipe readable, which ends the accept thread's unlimited poll.
            [[maybe_unused]] auto n = ::write(wakeFds_[1], &byte, 1);
            acceptThread_.join();
        }
        // The threads are moved out under the lock but joined without it, because Serve() takes
        // the same mutex and would deadlock with a join that held it. The accept thread has
        // already ended, so no connection can be added in between.
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (auto& t : connections) t.join();
        // Closed only after the joins, so no thread is still polling these numbers. Setting them
        // to -1 makes a second Stop() harmless, such as the destructor's after an explicit call.
        for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    int port() const { return port_; }
    // Body bytes written by every endless response so far.
    size_t endlessBytesSent() const { return endlessSent_; }
    std::string url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port_) + target; }

    // Every request received so far, in order.
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        // Returns a copy, so the caller can walk it while connection threads add more.
        return requests_;
    }

    // Blocks the calling handler until Release() (or Stop()).
    void Hold() {
        std::unique_lock lock(mutex_);
        // The condition also covers a Release() that came before the wait. Nothing sets the flag
        // back, so from then on Hold() returns at once.
        cv_.wait(lock, [this] { return released_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that a handler between checking the flag and falling asleep
            // cannot miss the notification.
            released_ = true;
        }
        cv_.notify_all();
    }

private:
    void AcceptLoop() {
        for (;;) {
            pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            // Checked before the listening socket, so a client that arrives together with the stop
            // signal is not accepted.
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            // Finished threads stay in this list until Stop() joins them. The new thread may have
            // to wait for this lock before it can record its request.
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Fills in the request, blocking until it is complete. Returns false when the client closes
    // early or the request line lacks its two spaces, and Serve() then closes without an answer.
    static bool ReadRequest(int fd, Request& request) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        // Data arrives in pieces of any size, so the whole text is searched again each time; a
        // blank line split between two reads is still found.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<size_t>(n));
        }
        const std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t sp1 = requestLine.find(' ');
        // When there is no first space, sp1 + 1 wraps round to 0, which is still a valid start;
        // the check below then rejects the line.
        const size_t sp2 = requestLine.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
        request.method = requestLine.substr(0, sp1);
        request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        // "/a?x=1" gives "/a". Without a question mark find returns npos, and substr takes the
        // whole target.
        request.path = request.target.substr(0, request.target.find('?'));
        // lineEnd marks the line break before the next header. The last header has no break after
        // it within head, so the search gives npos and the loop ends.
        while (lineEnd != std::string::npos && lineEnd < head.size()) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            // A header sent twice keeps its last value.
            request.headers[name] = line.substr(v);
        }
        const size_t length =
            request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
        // The reads above may already have taken in part of the body, so the loop below fetches
        // only what is still missing. Without a Content-Length nothing more is awaited.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.body.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 201: return "Created";
            case 302: return "Found";
            case 400: return "Bad Request";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            default: return "Status";
        }
    }

    void Serve(int fd) {
        Request request;
        if (ReadRequest(fd, request)) {
            // The handler is copied under the lock and called after it is let go. Hold() needs the
            // same mutex, so calling it inside would deadlock.
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                // Recorded before the handler runs, so a test can see a request that is still
                // being held, and also one that no route matches.
                requests_.push_back(request);
                auto it = routes_.find({request.method, request.path});
                if (it != routes_.end()) handler = it->second;
            }
            Response response = handler ? handler(request) : Response{404, "not found"};
            std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
            out += "Content-Type: " + response.contentType + "\r\n";
            if (!response.endless) out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
            else if (!response.announcedLength.empty()) out += "Content-Length: " + response.announcedLength + "\r\n";
            if (!response.location.empty()) out += "Location: " + response.location + "\r\n";
            out += "Connection: close\r\n\r\n" + response.body;
            size_t sent = 0;
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes writing to a
            // closed connection return an error instead of raising SIGPIPE, which would end the
            // test program.
            while (sent < out.size()) {
                const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // Starts only if the head and first body went out whole; that first body is not
            // counted. The cap is checked before each send, so the total can pass it by up to one
            // body for each connection.
            while (response.endless && !response.body.empty() && sent == out.size() && endlessSent_ < kEndlessCap) {
                const ssize_t n = ::send(fd, response.body.data(), response.body.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                endlessSent_ += static_cast<size_t>(n);
            }
        }
        ::close(fd);
    }

    std::map<std::pair<std::string, std::string>, Handler> routes_;
    int listenFd_ = -1;
    // Read end, then write end; -1 means not open.
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;
    // Mutable so that requests(), which is const, can lock it.
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
    std::condition_variable cv_;
    bool released_ = false;
    // Atomic because several connection threads add to it while the test reads it, all without the
    // mutex.
    std::atomic<size_t> endlessSent_{0};
};

}  // namespace kestrel::test
