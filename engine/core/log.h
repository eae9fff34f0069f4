#pragma once
// The engine's log: four levels, pluggable sinks, and a capture for tests. Text is
// kept exactly as the caller wrote it; it is plain text (no markup), since it ends up
// in a terminal or a file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug: what a developer tracing one subsystem wants; Info: what the game is doing;
// Warning: something went wrong and the game carries on; Error: a step was skipped.
enum class LogLevel { Debug, Info, Warning, Error };

std::string_view ToString(LogLevel level);
// "error", "warn" (or "warning"), "info" or "debug".
std::optional<LogLevel> ParseLogLevel(std::string_view name);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Debug {
public:
    static void LogDebug(std::string_view message);
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(const LogLine&)>;
    // Adds a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The default sink writes to standard error the lines at or above its level (Info
    // unless set); it can be silenced (tests, tools). Sinks added here get every line.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
    static void SetMinimumStderrLevel(LogLevel level);
};

// Collects every line logged while it lives. Tests assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sinkId_ = 0;
};

}  // namespace engine
