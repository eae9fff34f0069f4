// journey_runner: plays one player journey through the real game binary and fails when
// the journey fails.
//
//   journey_runner KESTREL_BINARY JOURNEY.ks
//
// A journey is a script of the headless script language (see README.md) with a few
// lines for this runner, which the game reads as comments:
//   #: seed N                     the shared random generator's seed (default 1)
//   #: env NAME=VALUE             set for the game (every run of the journey)
//   #: remote-config SECONDS JSON a local remote-configuration server that answers
//                                 with JSON after SECONDS; the game is pointed at it
//                                 through KESTREL_REMOTE_CONFIG_URL
//   #: same-frames-with-delays S1 S2 ...
//                                 plays the whole journey once per server delay and
//                                 fails unless every line ends on the same frame in
//                                 each (needs a remote-config line)
//   #: desktop-only               played here only; the browser test leaves it (a
//                                 page cannot do what it checks)
// and one command of its own:
//   restart                       ends the game (as a quit) and starts it again on the
//                                 same data folder; the wall clock stays where `clock`
//                                 moved it
// Each journey gets a fresh data folder under $TMPDIR, removed when the journey passes
// and kept (its path printed) when it fails. The game's output is passed through.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/engine/net/local_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Journey {
    std::string seed = "1";
    std::vector<std::string> env;       // NAME=VALUE
    std::optional<double> configDelay;  // seconds
    std::string configBody;
    std::vector<double> compareDelays;
    std::vector<std::string> parts;  // script texts, one per run of the game
};

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits the journey at `restart` lines; each part keeps the other parts' lines as
// blanks, so the game's errors name the journey's own line numbers.
bool ReadJourney(const std::string& path, Journey& journey, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<size_t> cuts;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string t = Trim(lines[i]);
        if (t == "restart") cuts.push_back(i);
        if (t.rfind("#:", 0) != 0) continue;
        std::istringstream words(t.substr(2));
        std::string key;
        words >> key;
        const std::string where = path + ":" + std::to_string(i + 1) + ": ";
        if (key == "seed") {
            words >> journey.seed;
        } else if (key == "env") {
            std::string kv;
            words >> kv;
            if (kv.find('=') == std::string::npos) {
                error = where + "env takes NAME=VALUE";
                return false;
            }
            journey.env.push_back(kv);
        } else if (key == "remote-config") {
            double delay = -1;
            words >> delay;
            std::getline(words, journey.configBody);
            journey.configBody = Trim(journey.configBody);
            if (delay < 0 || !Json::accept(journey.configBody)) {
                error = where + "remote-config takes SECONDS and a JSON body";
                return false;
            }
            journey.configDelay = delay;
        } else if (key == "same-frames-with-delays") {
            for (double d; words >> d;) journey.compareDelays.push_back(d);
            if (journey.compareDelays.size() < 2) {
                error = where + "same-frames-with-delays takes two delays or more";
                return false;
            }
        } else if (key == "desktop-only") {
            // Read by the browser test.
        } else {
            error = fmt::format("{}unknown journey line '{}'", where, key);
            return false;
        }
    }
    if (!journey.compareDelays.empty() && !journey.configDelay) {
        error = path + ": same-frames-with-delays needs a remote-config line";
        return false;
    }
    cuts.push_back(lines.size());
    size_t begin = 0;
    for (size_t cut : cuts) {
        std::string part;
        for (size_t i = 0; i < lines.size(); ++i) part += (i >= begin && i < cut ? lines[i] : std::string()) + "\n";
        journey.parts.push_back(std::move(part));
        begin = cut + 1;
    }
    return true;
}

struct RunResult {
    int status = -1;
    std::vector<Json> lines;  // the game's JSON result lines
};

// Runs the game once; its standard output is read line by line and echoed.
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    RunResult result;
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        std::cerr << "journey: cannot start " << args[0] << ": " << std::strerror(spawned) << "\n";
        return result;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            std::cout << line << "\n";
            Json j = Json::parse(line, nullptr, false);
            if (j.is_object()) result.lines.push_back(std::move(j));
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return result;
}

// The environment the game gets: ours without the outside-service addresses (a journey
// never reaches the network unless it says so), then the journey's own.
std::vector<std::string> GameEnvironment(const Journey& journey, const std::string& configUrl) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv(*e);
        const size_t eq = kv.find('=');
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const char* name : {"KESTREL_REMOTE_CONFIG_URL", "KESTREL_REMOTE_CONFIG_TOKEN", "KESTREL_ANALYTICS_URL",
                             "KESTREL_CONNECTIVITY_CHECK_URLS"})
        env.erase(name);
    if (!configUrl.empty()) env["KESTREL_REMOTE_CONFIG_URL"] = configUrl;
    for (const auto& kv : journey.env) {
        const size_t eq = kv.find('=');
        env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    std::vector<std::string> out;
    out.reserve(env.size());
    for (const auto& [k, v] : env) {
        std::string& line = out.emplace_back(k);
        line += '=';
        line += v;
    }
    return out;
}

// One play of the whole journey with the server (if any) answering after `delay`.
// Returns the frame each line ended on, in order, or none when the journey failed.
std::optional<std::vector<std::pair<int, long long>>> Play(const std::string& binary, const Journey& journey,
                                                           std::optional<double> delay) {
    char pattern[] = "/tmp/kestrel-journey-XXXXXX";
    std::string base = pattern;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = std::string(tmp) + "/kestrel-journey-XXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        std::cerr << "journey: cannot make a data folder under " << base << "\n";
        return std::nullopt;
    }
    const fs::path dir(buf.data());
    const fs::path data = dir / "data";

    kestrel::test::LocalServer server;
    std::string configUrl;
    if (delay) {
        const std::string body = journey.configBody;
        const auto wait = std::chrono::duration<double>(*delay);
        server.Get("/config", [body, wait](const kestrel::test::LocalServer::Request&) {
            std::this_thread::sleep_for(wait);  // the slow network the journey is about
            return kestrel::test::LocalServer::Response{200, body, "application/json"};
        });
        if (server.Start() == 0) {
            std::cerr << "journey: cannot start the local server\n";
            return std::nullopt;
        }
        configUrl = server.url("/config");
    }
    const std::vector<std::string> env = GameEnvironment(journey, configUrl);

    std::vector<std::pair<int, long long>> frames;
    double clockSeconds = 0;
    for (size_t i = 0; i < journey.parts.size(); ++i) {
        const fs::path script = dir / ("part" + std::to_string(i + 1) + ".ks");
        std::ofstream(script) << journey.parts[i];
        std::vector<std::string> args{binary,   "--headless", "--data-dir", data.string(),
                                      "--seed", journey.seed, "--script",   script.string()};
        if (clockSeconds > 0) {
            char step[64];
            std::snprintf(step, sizeof step, "+%.3fs", clockSeconds);
            args.insert(args.end(), {"--clock", step});
        }
        if (i > 0) std::cout << "journey: restart (run " << i + 1 << ")\n";
        const RunResult run = RunGame(args, env);
        for (const Json& line : run.lines) {
            if (line.value("cmd", "") == "clock" && line.contains("offset"))
                clockSeconds = line["offset"].get<double>();
            frames.emplace_back(line.value("line", 0), line.value("frame", 0LL));
        }
        if (run.status != 0) {
            std::cerr << "journey: the game exited with status " << run.status << " (run " << i + 1
                      << "); its data folder is kept: " << data.string() << "\n";
            return std::nullopt;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return frames;
}

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: journey_runner KESTREL_BINARY JOURNEY.ks\n";
        return 2;
    }
    Journey journey;
    std::string error;
    if (!ReadJourney(argv[2], journey, error)) {
        std::cerr << "journey: " << error << "\n";
        return 1;
    }
    if (journey.compareDelays.empty()) return Play(argv[1], journey, journey.configDelay) ? 0 : 1;

    std::optional<std::vector<std::pair<int, long long>>> first;
    for (double delay : journey.compareDelays) {
        std::cout << "journey: the server answers after " << delay << " s\n";
        auto frames = Play(argv[1], journey, delay);
        if (!frames) return 1;
        if (!first) {
            first = std::move(frames);
            continue;
        }
        for (size_t i = 0; i < std::min(first->size(), frames->size()); ++i)
            if ((*first)[i] != (*frames)[i]) {
                std::cerr << "journey: line " << (*frames)[i].first << " ended on frame " << (*frames)[i].second
                          << " with a server delay of " << delay << " s, on frame " << (*first)[i].second << " with "
                          << journey.compareDelays.front() << " s\n";
                return 1;
            }
        if (first->size() != frames->size()) {
            std::cerr << "journey: a different number of lines ran with a server delay of " << delay << " s\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

// A journey that fails on an exception says so and fails, instead of aborting.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "journey: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "journey: an unknown exception\n";
    }
    return 1;
}
