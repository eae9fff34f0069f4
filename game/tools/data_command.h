#pragma once
// The designers' table tool, run as `kestrel data ...`:
//
//   check              check every table asset, its sheets and the content beside
//                      it (units, maps, GameConfig.json) as the game reads them;
//                      each fault on one line, status 1 when there is one
//   pull ASSET         refresh ASSET's sheets from its spreadsheet service (the
//                      "_serverURL" and "_spreadsheetId" of content/sheets/ASSET/
//                      asset.json), rewriting its CSV sheets and content/ASSET.json
//   build [--check]    check the CSV sheets (nothing is written when one has a fault),
//                      rebuild the table assets from them, then check as `check`
//                      does; with --check only report the assets out of date
//   --content DIR      (anywhere) use DIR as the content root
//
// Exit status: 0 on success, 1 when the command found or met a fault, 2 for a usage
// error.
#include <string>
#include <vector>

namespace CLI {
class App;
}

// The options of `kestrel data`, read by the game's one command-line parser: Register
// adds check, pull and build to the "data" subcommand, Run does the one that was given.
class DataCommand {
public:
    void Register(CLI::App& command);
    // Runs on the engine the caller made.
    int Run();

private:
    std::string contentDir_;
    std::string asset_;
    bool checkOnly_ = false;
    CLI::App* check_ = nullptr;
    CLI::App* pull_ = nullptr;
    CLI::App* build_ = nullptr;
};

// The words after "data" (tests): parsed as `kestrel data` parses them.
int RunDataCommand(const std::vector<std::string>& args);
