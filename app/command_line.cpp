/*
 * Builds the program's option parser, turns its result into the settings for play, and runs the
 * commands that stand beside play. The constructor ties options to fields, Parse fills those
 * fields and makes the checks that span several options, and Play then tells the caller whether to
 * use play() or RunCommand. Parse must come first, since until then the fields hold defaults.
 * Window size and clock step arrive as text, are checked by validators during the parse and are
 * converted after it.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/portrait_command.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless/script.h"
#include "game/common/command_options.h"
#include "game/tools/data_command.h"
#include "game/sim/sim_command.h"

namespace {

using Puzzle::Commands::UsageError;

// A variable that is set but empty counts as unset. The last fallback is a relative path, so it
// depends on the folder the program is started from.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrel";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kestrel";
    return ".kestrel-data";
}

// "540x960": two whole numbers of points, each 64 to 16384.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const char* end = text.data() + text.size();
    const auto w = std::from_chars(text.data(), end, width);
    // The end test must come before *w.ptr, since "540" leaves no character to read. The outputs
    // may have changed even when the answer is false: "10x960" stores 10 and 960, then fails the
    // range.
    if (w.ec != std::errc() || w.ptr == end || *w.ptr != 'x') return false;
    const auto h = std::from_chars(w.ptr + 1, end, height);
    // The second number must use up the text, so "540x960px" is refused.
    return h.ec == std::errc() && h.ptr == end && width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

// The parser writes straight into these fields, so they must keep one address between the
// constructor and the parse; CommandLine holds them through a pointer and cannot be copied.
struct CommandLine::Commands {
    SimCommand sim;
    SimWorkerCommand simWorker;
    DataCommand data;
    PortraitCommand portraits;
    CLI::App* simApp = nullptr;
    CLI::App* simWorkerApp = nullptr;
    CLI::App* dataApp = nullptr;
    CLI::App* portraitsApp = nullptr;
    std::string logLevel = "warn";
    bool quiet = false;
    std::string windowSize = "540x960";
    std::string clockStep;
    // Options that only play reads.
    std::vector<CLI::Option*> playOnly;
    // Kept out of playOnly because data and portraits accept it too; Parse refuses it for sim and
    // its worker.
    CLI::Option* content = nullptr;
};

CommandLine::CommandLine()
    : app_(std::make_unique<CLI::App>("Kestrel: a merge-and-fight game")), commands_(std::make_unique<Commands>()) {
    using Puzzle::Commands::WholeNumber;
    CLI::App& app = *app_;
    Commands& c = *commands_;
    app.name("kestrel");
    // Set before the options are added, because capture_default_str copies the value held at that
    // moment into the help text.
    play_.dataDir = DefaultDataDir();

    app.set_version_flag("--version", "kestrel " KESTREL_VERSION, "Print the version and exit");
    app.add_option("--log-level", c.logLevel, "What the log writes to standard error: error, warn, info or debug")
        ->check(CLI::Validator(
            [](std::string& name) {
                // CLI11 reads an empty string as "accepted" and any other text as the error to
                // report; the validators below follow the same rule.
                return engine::ParseLogLevel(name) ? std::string() : "'" + name + "' is not error, warn, info or debug";
            },
            ""))
        ->capture_default_str();
    // excludes finds the other option by its name, so --log-level has to be added first.
    app.add_flag("--quiet", c.quiet, "Write only errors to standard error (--log-level error)")
        ->excludes("--log-level");

    // Records the option for the check in Parse and hands it back, so that further calls can be
    // chained on it.
    auto playOption = [&](CLI::Option* option) {
        c.playOnly.push_back(option);
        return option;
    };
    playOption(app.add_flag("--headless", play_.headless, "Run with no window"));
    playOption(app.add_option("--data-dir", play_.dataDir, "Folder of the saved data")->capture_default_str());
    c.content = app.add_option("--content", play_.contentDir,
                               "Content folder (default: $KESTREL_CONTENT or the shipped content)");
    playOption(
        app.add_option("--seed", play_.seed, "Seed of the shared random generator")->check(Puzzle::Commands::Seed()));
    playOption(app.add_option("--scene", play_.scene,
                              "Open this registered scene on its own instead of the first scene (Boot)"));
    // Kept in a variable so that --seconds can exclude it: a run is limited by frames or by
    // seconds, not both.
    auto* frames = playOption(
        app.add_option("--frames", play_.frames, "Run this many frames, then quit")->check(WholeNumber(1, kMaxFrames)));
    playOption(app.add_option("--seconds", play_.seconds, "Run this many seconds of game time, then quit")
                   ->check(Puzzle::Commands::Seconds(kMaxSeconds))
                   ->excludes(frames));
    playOption(app.add_option("--script", play_.script, "Run a script of commands (- reads standard input)")
                   ->check(Puzzle::Commands::ReadableFile()));
    playOption(app.add_option("--window", c.windowSize, "Window size in points, WxH")
                   ->check(CLI::Validator(
                       [](std::string& text) {
                           int w = 0, h = 0;
                           return ParseWindowSize(text, w, h)
                                      ? std::string()
                                      : "'" + text + "' is not WxH, as 540x960 (64 to 16384 each)";
                       },
                       ""))
                   ->capture_default_str());
    playOption(
        app.add_option("--screenshot", play_.screenshot, "Write the last frame as PNG, then exit (with --frames N)"));
    playOption(app.add_flag("--dev", play_.developer,
                            "Show the developer tools (frame counter, debug popup) in a product build"));
    playOption(app.add_option("--clock", c.clockStep, "Start with the wall clock moved forward, e.g. +2h, +3d, +1h30m")
                   ->check(CLI::Validator(
                       [](std::string& text) {
                           const auto step = engine::headless::ParseClockStep(text);
                           return step ? std::string() : step.error();
                       },
                       "")));

    // No command means play. Two are refused, which is why Parse can take the front of the list as
    // the one given.
    app.require_subcommand(0, 1);
    c.simApp = app.add_subcommand("sim", "Balance runs of the real game played by the auto-player");
    c.sim.Register(*c.simApp);
    c.dataApp = app.add_subcommand("data", "The designers' table tool: check, pull ASSET, build");
    c.data.Register(*c.dataApp);
    c.portraitsApp = app.add_subcommand("portraits", "Draw each unit's and boss's portrait from its model");
    c.portraits.Register(*c.portraitsApp);
    // What `sim` starts once per run; not for people.
    c.simWorkerApp = app.add_subcommand("sim-worker", "One run of kestrel sim")->group("");
    c.simWorker.Register(*c.simWorkerApp);
    // --log-level and --quiet after a command's name reach the options above.
    for (CLI::App* command : {c.simApp, c.dataApp, c.portraitsApp, c.simWorkerApp}) command->fallthrough();
}

// Defined here because unique_ptr needs the complete types Commands and CLI::App to delete them,
// and the header only declares both.
CommandLine::~CommandLine() = default;

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    Commands& c = *commands_;
    if (const auto status = Puzzle::Commands::Parse(*app_, std::vector<std::string>(argv + 1, argv + argc), "kestrel"))
        return status;
    // The validator has already refused unknown names, so the parsed level is dereferenced without
    // a test.
    engine::Debug::SetMinimumStderrLevel(c.quiet ? engine::LogLevel::Error : *engine::ParseLogLevel(c.logLevel));

    if (!Play()) {
        const CLI::App* command = app_->get_subcommands().front();
        // Play options belong to the top parser, so they parse without error beside a command and
        // have to be refused here: "kestrel --headless data check" reports that --headless is an
        // option of play, not of data.
        for (const CLI::Option* option : c.playOnly)
            if (option->count() > 0)
                return UsageError("kestrel " + command->get_name(),
                                  option->get_name() + " is an option of play, not of " + command->get_name());
        if (c.content->count() > 0 && (command == c.simApp || command == c.simWorkerApp))
            return UsageError("kestrel sim",
                              "--content goes in $KESTREL_CONTENT for sim, so that its workers read it too");
        return std::nullopt;
    }
    // The result can be ignored: the text is either the default or has passed the same function in
    // the validator.
    ParseWindowSize(c.windowSize, play_.windowWidth, play_.windowHeight);
    // Empty text means no --clock, and clockSeconds then stays unset.
    if (!c.clockStep.empty()) play_.clockSeconds = *engine::headless::ParseClockStep(c.clockStep);
    if (play_.screenshot && play_.headless)
        return UsageError("kestrel", "--screenshot needs the window (leave out --headless)");
    return std::nullopt;
}

bool CommandLine::Play() const { return app_->get_subcommands().empty(); }

// Needs a successful Parse that found a command. The three tests leave data as the last case, so
// after a parse that chose play this would run data as well.
int CommandLine::RunCommand() {
    Commands& c = *commands_;
    // Comes before any command runs; portraits has its own --content, which is applied later and
    // so wins over this one.
    if (!play_.contentDir.empty()) engine::Resources::SetRoot(play_.contentDir);
    if (c.simApp->parsed()) return c.sim.Run();
    if (c.simWorkerApp->parsed()) return c.simWorker.Run();
    if (c.portraitsApp->parsed()) return c.portraits.Run();
    // Made for data alone, after the other commands have returned, because portraits creates an
    // engine of its own. It must outlive the call below.
    engine::Engine eng;
    return c.data.Run();
}
