#pragma once
// The one parser of `kestrel`'s command line. With no command it plays (windowed, or
// headless with --headless); the commands beside it:
//
//   kestrel [play options]                 the game
//   kestrel sim ...                        balance runs by the auto-player
//   kestrel data check|pull ASSET|build    the designers' table tool
//   kestrel portraits ...                  draws the units' and bosses' portraits
//
// --help lists them (and `kestrel COMMAND --help` a command's options), --version
// prints the version, --log-level and --quiet set what the log writes to standard
// error (warnings and errors unless told). A usage fault is one line on standard error
// and exit status 2.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

// What play was asked for; every value already checked.
struct PlayOptions {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;  // empty: $KESTREL_CONTENT or the shipped content
    std::optional<uint64_t> seed;
    std::string scene;  // empty: the first scene
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    int windowWidth = 540;
    int windowHeight = 960;
    bool developer = false;
    std::optional<double> clockSeconds;  // the wall clock moved forward by this much
};

class CommandLine {
public:
    // Longest runs --frames and --seconds take: about eleven days of play.
    static constexpr long long kMaxFrames = 60'000'000;
    static constexpr double kMaxSeconds = 1'000'000;

    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Reads the command line and sets the log's level. nullopt when something is to
    // run; otherwise the exit status (0 after --help or --version, 2 after a usage
    // fault, its line printed).
    std::optional<int> Parse(int argc, char** argv);

    // Whether the parse chose play (no command).
    bool Play() const;
    const PlayOptions& play() const { return play_; }
    // Runs the command that was given (not play).
    int RunCommand();

private:
    struct Commands;
    std::unique_ptr<CLI::App> app_;
    std::unique_ptr<Commands> commands_;
    PlayOptions play_;
};
