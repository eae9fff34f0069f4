/*
 * Sends each logged line to standard error, subject to a switch and a minimum level, and then to
 * the registered sinks. The level shortcuts funnel into Write, which reads one process-wide state
 * that AddSink, RemoveSink and the setters change. LogCapture uses the same path: it registers a
 * sink on construction, gathers lines through it, and removes it on destruction.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Debug::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    LogLevel minStderr = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so logging works even from another static object's constructor.
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    if (name == "error") return LogLevel::Error;
    if (name == "warn" || name == "warning") return LogLevel::Warning;
    if (name == "info") return LogLevel::Info;
    if (name == "debug") return LogLevel::Debug;
    return std::nullopt;
}

void Debug::LogDebug(std::string_view message) { Write(LogLevel::Debug, message); }
void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    LogLine line{level, std::string(message)};
    // The enum's declaration order serves as the severity order, so reordering LogLevel would
    // change what passes here.
    if (state.stderrEnabled && level >= state.minStderr) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), line.text.c_str());
    }
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = state.sinks;
    // Sinks run in the order they were added. One removed during this loop still gets this line,
    // and one added starts with the next.
    for (auto& entry : sinks) entry.sink(line);
}

int Debug::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up from 1 and are not handed out again, so removing an id twice cannot hit a later
    // sink.
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Debug::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }
bool Debug::StderrEnabled() { return State().stderrEnabled; }
void Debug::SetMinimumStderrLevel(LogLevel level) { State().minStderr = level; }

LogCapture::LogCapture() {
    // The sink holds this object's address, so a LogCapture must stay where it was built.
    sinkId_ = Debug::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
